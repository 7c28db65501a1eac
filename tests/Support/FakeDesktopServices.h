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
    bool revealInFileManager(const QUrl& url) override
    {
        revealed.append(url);
        return true;
    }
};
