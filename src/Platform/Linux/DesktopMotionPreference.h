#pragma once

#include "Platform/Linux/SystemShortcutReader.h"
#include "Platform/MotionPreference.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The running desktop's animation setting: GNOME's org.gnome.desktop.interface enable-animations,
// KDE's AnimationDurationFactor in kdeglobals (0 turns animations off). Any other desktop, or a
// setting that cannot be read, means animations are on.
class DesktopMotionPreference : public MotionPreference {
public:
    explicit DesktopMotionPreference(
        SystemShortcutReader::GsettingsRunner gsettings = SystemShortcutReader::defaultGsettingsRunner());

    bool reducesMotion() override;

    // `gsettings get` output: "false" reduces motion; anything else does not.
    static bool gnomeReducesMotion(const std::optional<QString>& enableAnimations);
    // The [KDE] group's AnimationDurationFactor of a kdeglobals file; absent when not set.
    static std::optional<double> kdeAnimationFactor(const QByteArray& kdeglobals);
    static bool reducesMotion(SystemShortcutReader::Desktop desktop,
                              const SystemShortcutReader::GsettingsRunner& gsettings,
                              const QString& kdeglobalsPath);

private:
    SystemShortcutReader::GsettingsRunner m_gsettings;
};
