#include "App/InterfaceFont.h"
#include "Views/Settings/SettingsListDelegate.h"
#include "Views/Shared/CappedLines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

namespace {

// The height `text` takes laid out in `font`, fallback fonts included.
int laidOutTextHeight(const QFont& font, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, 8192, 8192), Qt::AlignLeft, text).height();
}

// The interface font, which falls back to the Japanese family for Japanese text.
struct InterfaceTypeInUse {
    const QFont before = QApplication::font();
    InterfaceTypeInUse() { InterfaceFont::apply(); }
    ~InterfaceTypeInUse() { QApplication::setFont(before); }
};

} // namespace

// A settings list row (and the fit and fill cards of the website icon sheet, which lay out their
// title and caption alike) draws each line in a box as tall as the line is drawn: a box as tall as
// the Latin font cut off descenders ("Deploy" read "Deplov") and the top and bottom of Japanese.
TEST(DrawnLinesTest, ASettingsRowDrawsItsNameAndCaptionInBoxesThatHoldThem)
{
    const InterfaceTypeInUse type;
    const struct {
        const char* what;
        QString name;
        QString caption;
    } rows[] = {
        {"Latin with descenders", QStringLiteral("Deploy gjpqy"), QStringLiteral("typing.example/query")},
        {"Japanese", QStringLiteral("日本語の文章を書くアプリ"), QStringLiteral("ウェブサイト ・ 固定")},
        {"mixed", QStringLiteral("Quick 翻訳 gjpqy"), QStringLiteral("/usr/share/applications/jp.desktop")},
    };
    for (const auto& [pictureSide, rowHeight] : {std::pair(34, 54), std::pair(38, 58)}) {
        const SettingsListDelegate delegate(pictureSide, rowHeight, AppLanguage::japanese);
        for (const auto& row : rows) {
            QStandardItemModel model;
            auto* item = new QStandardItem(row.name);
            item->setData(row.caption, SettingsListDelegate::captionRole);
            item->setData(true, SettingsListDelegate::pinnedRole);
            model.appendRow(item);
            QStyleOptionViewItem option;
            option.font = QApplication::font();
            option.rect = QRect(0, rowHeight, 420, rowHeight);
            const QList<CappedLines::DrawnLine> lines = delegate.textLines(option, model.index(0, 0));
            ASSERT_EQ(lines.size(), 2);
            for (const CappedLines::DrawnLine& line : lines) {
                EXPECT_LE(laidOutTextHeight(line.font, line.text), line.box.height())
                    << row.what << ": " << line.text.toStdString();
                EXPECT_TRUE(option.rect.contains(line.box)) << row.what;
            }
            EXPECT_LT(lines[0].box.bottom(), lines[1].box.top()) << row.what;
        }
    }
}
