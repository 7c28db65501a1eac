/*
 * Binds the operations a command run can ask for to the platform layers it is given. live builds
 * small functions that hold copies of the layer pointers and deal with a null layer themselves.
 * They also translate between the two sides: shortcuts become key chords, and errors from posting
 * keys become step errors.
 */
#include "Services/WorkflowInputEnvironment.h"

#include "Platform/ApplicationLocation.h"

#include <QFileInfo>

namespace {

bool openLive(const QUrl& url, const WorkflowInputEnvironment::Layers& layers)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // A web address is decided here, so without a desktop layer it is refused and not tried as
        // an application.
        return layers.desktop && layers.desktop->openUrl(url);
    }
    // A local file is only ever an application's desktop entry; no other file is opened by a command.
    if (layers.applications && url.isLocalFile() && ApplicationLocation::isApplication(url.toLocalFile())) {
        return layers.applications->launch(url.toLocalFile(), {});
    }
    // Other schemes, such as mailto, and local files that are not applications end here as a
    // failure.
    return false;
}

} // namespace

KeyChord WorkflowInputEnvironment::keyChord(const WorkflowShortcut& shortcut)
{
    KeyChord chord;
    chord.keyCode = shortcut.keyCode;
    // Modifiers are combined with OR, so neither their order nor a repeat changes the chord.
    for (const WorkflowShortcut::Modifier modifier : shortcut.modifiers) {
        switch (modifier) {
        case WorkflowShortcut::Modifier::command:
            chord.modifiers |= MacModifier::command;
            break;
        case WorkflowShortcut::Modifier::control:
            chord.modifiers |= MacModifier::control;
            break;
        case WorkflowShortcut::Modifier::option:
            chord.modifiers |= MacModifier::option;
            break;
        case WorkflowShortcut::Modifier::shift:
            chord.modifiers |= MacModifier::shift;
            break;
        }
    }
    return chord;
}

WorkflowStepError WorkflowInputEnvironment::keyFailure(KeyPostError error)
{
    switch (error) {
    case KeyPostError::unavailable:
        return WorkflowStepError::Code::featureUnsupported;
    case KeyPostError::ownWindowFocused:
        return WorkflowStepError(FailureTexts::reason(FailureText::stepOwnWindowFocused));
    // These two share one message, returned after the switch.
    case KeyPostError::unknownKeyCode:
    case KeyPostError::keyNotOnKeyboard:
        break;
    }
    return WorkflowStepError(FailureTexts::reason(FailureText::stepKeyNotOnLayout));
}

WorkflowInputEnvironment WorkflowInputEnvironment::live(const Layers& layers)
{
    // Copied into locals so that the functions capture the pointers by value; a reference to
    // layers could outlive the caller's object.
    AccessibilityTrust* trust = layers.trust;
    TextClipboard* clipboard = layers.clipboard;
    KeyEventPoster* keys = layers.keys;
    WorkflowInputEnvironment environment;
    environment.isAccessibilityTrusted = [trust] { return trust && trust->isTrusted(); };
    environment.open = [layers](const QUrl& url) { return openLive(url, layers); };
    environment.openAndReport = [layers](const QUrl& url, std::function<void(bool)> finished) {
        const QString scheme = url.scheme().toLower();
        if (layers.desktop && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            layers.desktop->openUrlAndReport(url, std::move(finished));
        } else {
            // Answers before this call returns, so a caller must be ready for its callback by
            // then; the executor sets its waiting flag first.
            finished(openLive(url, layers));
        }
    };
    environment.applicationExists = [](const QUrl& url) {
        // A folder does not count as an application, but a link that leads to a file does.
        return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
    };
    environment.copy = [clipboard](const QString& text) { return clipboard && clipboard->writeText(text); };
    environment.copyForPaste = [clipboard](const QString& text) {
        return clipboard && clipboard->writeConcealedText(text);
    };
    environment.afterPasteTaken = [clipboard](std::function<void()> taken) {
        if (clipboard) {
            clipboard->whenTextTaken(TextClipboard::kPasteTakenBoundMilliseconds, std::move(taken));
        } else {
            // With no clipboard nothing will be fetched. The executor's paste step stays pending
            // until this callback, so it has to be called here as well.
            taken();
        }
    };
    environment.post = [keys](const WorkflowShortcut& shortcut) -> std::optional<WorkflowStepError> {
        if (!keys) {
            return WorkflowStepError::Code::featureUnsupported;
        }
        if (const auto failure = keys->post(keyChord(shortcut))) {
            return keyFailure(*failure);
        }
        return std::nullopt;
    };
    return environment;
}
