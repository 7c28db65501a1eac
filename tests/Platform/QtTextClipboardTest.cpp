#include "Platform/Linux/QtTextClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(QtTextClipboardTest, ConcealedTextCarriesTheMarkersThatKeepItOutOfClipboardHistories)
{
    QtTextClipboard clipboard;
    ASSERT_TRUE(clipboard.writeConcealedText(QStringLiteral("秘密の文 secret")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("秘密の文 secret"));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("org.nspasteboard.TransientType"));
    EXPECT_TRUE(data->hasFormat("org.nspasteboard.ConcealedType"));
    EXPECT_TRUE(data->data("org.nspasteboard.ConcealedType").isEmpty());
    EXPECT_EQ(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
}

TEST(QtTextClipboardTest, PlainTextReplacesEverythingIncludingEarlierMarkers)
{
    QtTextClipboard clipboard;
    ASSERT_TRUE(clipboard.writeConcealedText(QStringLiteral("first")));
    ASSERT_TRUE(clipboard.writeText(QStringLiteral("second\nline")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("second\nline"));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasFormat("org.nspasteboard.ConcealedType"));
    EXPECT_FALSE(data->hasFormat("x-kde-passwordManagerHint"));
}

} // namespace
