#pragma once

#include "Platform/DesktopServices.h"

#include <QList>

// Records what the program asked the desktop to open or reveal.
class FakeDesktopServices : public DesktopServices {
public:
    bool openAnswer = true;
    QList<QUrl> opened;
    QList<QUrl> revealed;

    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return openAnswer;
    }
    void revealInFileManager(const QUrl& url, std::function<void(bool)> finished) override
    {
        revealed.append(url);
        if (finished) {
            finished(true);
        }
    }
};
