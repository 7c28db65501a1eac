/*
 * Builds the dialog that pairs pieces of address text with icons and turns its controls into calls
 * on the website store. A picture from the file panel or a drop goes through prepareIcon, which
 * checks it and opens the crop sheet; that sheet hands the PNG back to applyCroppedIcon. From
 * there the icon goes straight into a stored rule, or its filename waits in m_newIconFilename
 * until addRule joins it with the typed text. The store owns the rules: the cards are rebuilt from
 * it when it reports iconRulesChanged. Failures go through setError to one label, except those
 * during cropping, which are returned to the crop sheet.
 */
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/WindowModalBox.h"

#include "Core/Identifiers.h"
#include "Core/LocalizedStandardOrder.h"
#include "Platform/RegularFile.h"
#include "Services/WebsiteIconCropProcessor.h"
#include "Services/WebsiteStore.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteRuleOverwriteSheet.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/ScreenFittedSheet.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/TextPaste.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using SheetParts::kAccentBlue;
using SheetParts::withAlpha;

// Filled by position in rulesTexts, so a member added or moved here needs the same change in both
// language lists. Since the members share one type, the compiler would accept swapped texts.
struct RulesTexts {
    QString title, subtitle, close, group, dropCaption, placeholder, add, headline, rowPlaceholder,
        changeImage, deleteTitle, deleteMessage, deleteButton, cancel, chooseTitle;
};

RulesTexts rulesTexts(AppLanguage language)
{
    // Any language other than English gets the Japanese texts below.
    if (language == AppLanguage::english) {
        return {"Default icons by address",
                "Sites whose address contains the text share its icon. A site's own icon comes first.",
                "Close",
                "New rule",
                "Choose image\nor drop",
                "Text in the address (e.g. example.com/docs)",
                "Add rule",
                "Saved (%1)",
                "Text in the address",
                "Change image",
                "Delete this icon rule?",
                "The websites and the image files are kept.",
                "Delete",
                "Cancel",
                "Choose an image"};
    }
    return {QStringLiteral("URL別の既定アイコン"),
            QStringLiteral("URLに指定の文字を含むサイトへ同じアイコンを使います。個別アイコンが優先です。"),
            QStringLiteral("閉じる"),
            QStringLiteral("新しいルール"),
            QStringLiteral("画像を選択\nまたはドロップ"),
            QStringLiteral("URLに含む文字（例：example.com/docs）"),
            QStringLiteral("ルールを追加"),
            QStringLiteral("登録済み（%1件）"),
            QStringLiteral("URLに含む文字"),
            QStringLiteral("画像を変更"),
            QStringLiteral("このアイコンルールを削除しますか？"),
            QStringLiteral("Webサイト自体や画像ファイルは削除しません。"),
            QStringLiteral("削除"),
            QStringLiteral("キャンセル"),
            QStringLiteral("画像を選択")};
}

// A picture tile: the image fitted with padding on a light blue rounded square, or a placeholder.
class IconThumbnail : public QWidget {
public:
    // The widget is a fixed square, so the padding must stay under half of the side for a picture
    // to have room. A null image is allowed and draws the placeholder.
    IconThumbnail(QImage image, int side, int padding, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_image(std::move(image)), m_padding(padding), m_radius(radius)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, withAlpha(kAccentBlue, 0.08));
        // The rule cards use side 48 and padding 5, which leaves a 38 by 38 area for the picture.
        const QRectF inner = QRectF(rect()).adjusted(m_padding, m_padding, -m_padding, -m_padding);
        if (m_image.isNull()) {
            // The placeholder takes 60 percent of the inner area, about 23 of the 38 points in a
            // rule card, and is centred there.
            const qreal side = inner.width() * 0.6;
            SymbolIcons::tinted(QStringLiteral("photo"), withAlpha(palette().color(QPalette::Text), 0.45))
                .paint(&painter,
                       QRectF(inner.center() - QPointF(side / 2, side / 2), QSizeF(side, side)).toRect());
            return;
        }
        // Scaled to fit inside without cropping, then centred: a 100 by 50 picture in a 38 by 38
        // area becomes 38 by 19, with 9.5 points free above and below.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                          m_image);
    }

private:
    QImage m_image;
    int m_padding;
    qreal m_radius;
};

} // namespace

// The new rule's picture: press to choose a file, or drop one. Shows the chosen icon once saved.
// Its caption is a wrapping label, so the tile grows to the caption's lines in whatever font draws
// them (Japanese lines are taller than the Latin font's).
class WebsiteIconDropTarget : public QAbstractButton {
public:
    // The width is fixed but the height is only a minimum, so the column layout can ask for more
    // when the wrapped caption needs it. The stretches above and below keep the symbol and caption
    // in the middle.
    WebsiteIconDropTarget(const QString& caption, QWidget* parent) : QAbstractButton(parent)
    {
        setFixedWidth(110);
        setMinimumHeight(82);
        setAcceptDrops(true);
        setCursor(Qt::PointingHandCursor);
        // The line break in the caption is for the eye; a screen reader gets one line, such as
        // "Choose image or drop".
        setAccessibleName(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 8, 6, 8);
        column->setSpacing(5);
        column->addStretch(1);
        m_symbol = new QLabel(this);
        m_symbol->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_symbol);
        m_caption = new QLabel(caption, this);
        m_caption->setTextFormat(Qt::PlainText);
        m_caption->setWordWrap(true);
        m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A label without a role of its own takes its parent's, here a button's. The role is set
        // so that the blue given to WindowText below is the colour the caption is drawn with.
        m_caption->setForegroundRole(QPalette::WindowText);
        QPalette blue = m_caption->palette();
        blue.setColor(QPalette::WindowText, kAccentBlue);
        m_caption->setPalette(blue);
        column->addWidget(m_caption);
        column->addStretch(1);
        for (QLabel* label : {m_symbol, m_caption}) {
            // The labels cover part of the button; presses on them must fall through to it, or a
            // click on the caption would not open the file panel.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        refreshParts();
    }
    // A null image brings the symbol and caption back. The sheet calls this from refresh, so it
    // also runs on each change of the typed text.
    void setImage(const QImage& image)
    {
        m_image = image;
        refreshParts();
        update();
    }
    // Gets the dropped files and answers whether they were taken; false makes dropEvent ignore the
    // drop. While it is unset drops are refused, since calling an empty std::function throws.
    std::function<bool(const QList<QUrl>&)> onDrop;

protected:
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            // The caption has a font derived from this widget's, so it must be computed again when
            // that changes. Setting the caption's font sends the change event to the label and not
            // to this button, so this does not call itself.
            refreshParts();
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Files only, told by what the drag offers: a drag of image data alone is refused.
        if (TextPaste::offersFiles(event->mimeData())) {
            TextPaste::acceptKeepingTheOriginal(*event);
        }
    }
    void dropEvent(QDropEvent* event) override
    {
        // A copy of the picture is taken: the file dropped stays where it was.
        if (!onDrop || !TextPaste::acceptKeepingTheOriginal(*event)) {
            // Accepting on entry did not settle the matter: the drop itself is still refused here
            // when there is no handler or the original could not be kept.
            event->ignore();
            return;
        }
        // Another program's files come over after the drop was answered: taken, and handed on then.
        if (TextPaste::readDroppedFiles(*this, *event, [this](const QList<QUrl>& urls) { onDrop(urls); })) {
            // The files will arrive through the callback later, when the event can no longer be
            // answered, so the result of onDrop is dropped there.
            return;
        }
        if (!onDrop(TextPaste::filesAtHand(*event))) {
            event->ignore();
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The outline is 1.5 wide and centred on its path, so half of it, 0.75, lies outside.
        // Without this inset the widget's edge would cut it off.
        const QRectF face = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath path;
        path.addRoundedRect(face, 12, 12);
        painter.fillPath(path, withAlpha(kAccentBlue, 0.08));
        QPen dashed(withAlpha(kAccentBlue, 0.55), 1.5);
        // Dash lengths are counted in pen widths: 5 / 1.5 times the width of 1.5 gives dashes and
        // gaps of 5 points.
        dashed.setDashPattern({5 / 1.5, 5 / 1.5});
        painter.setPen(dashed);
        painter.drawPath(path);
        if (!m_image.isNull()) {
            // Keeps the picture 8 points inside the outline. At the minimum size of 110 by 82 the
            // face is 108.5 by 80.5 and this area 92.5 by 64.5, so a square icon is drawn 64.5
            // wide.
            const QRectF inner = face.adjusted(8, 8, -8, -8);
            const QSizeF fitted = QSizeF(m_image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
            painter.drawImage(
                QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_image);
        }
    }

private:
    // The symbol and caption show while no picture is chosen; the caption a little smaller than
    // the sheet's text.
    void refreshParts()
    {
        // Starts from the button's own font each time, not from the caption's, so that repeated
        // calls do not shrink the text further. A 20 point font gives a 17 point caption.
        QFont small = font();
        small.setPointSizeF(font().pointSizeF() * 0.85);
        m_caption->setFont(small);
        m_symbol->setPixmap(
            SymbolIcons::tinted(QStringLiteral("photo.badge.plus"), kAccentBlue).pixmap(22, 22));
        m_symbol->setVisible(m_image.isNull());
        m_caption->setVisible(m_image.isNull());
    }

    QLabel* m_symbol;
    QLabel* m_caption;
    QImage m_image;
};

WebsiteIconRulesSheet::WebsiteIconRulesSheet(WebsiteStore& store, AppLanguage language, QWidget* parent)
    : QDialog(parent), m_store(store), m_language(language)
{
    const RulesTexts t = rulesTexts(language);
    setWindowTitle(t.title);
    ScreenFittedSheet::fit(this, {900, 680}, false);
    // The default panel. The title is captured by value because the texts are local to this
    // constructor. `chosen` is called at most once, and not at all when the panel is cancelled.
    m_chooseImageFile = [this, title = t.chooseTitle](std::function<void(const QString&)> chosen) {
        auto* dialog =
            new QFileDialog(this, title, QString(),
                            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.ico *.bmp *.webp *.svg)"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        WindowModalBox::open(dialog, this, [dialog, chosen = std::move(chosen)](int result) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
                chosen(dialog->selectedFiles().first());
            }
        });
    };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = SheetParts::header(*this, t.title, t.subtitle, t.close);
    header->setContentsMargins(24, 24, 24, 24);
    outer->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    outer->addWidget(divider);

    auto* scroll = new QScrollArea;
    // Lets the content follow the width of the scroll area; otherwise it would keep its own size
    // and the address fields would not stretch with the sheet.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* group = new QuorlinGroupBox(t.group);
    auto* newRow = new QHBoxLayout(group);
    newRow->setSpacing(14);
    const QFont regular = QuorlinGroupBox::contentFont();
    m_dropTarget = new WebsiteIconDropTarget(t.dropCaption, group);
    m_dropTarget->setFont(regular);
    m_dropTarget->onDrop = [this](const QList<QUrl>& urls) { return importDroppedUrls(urls); };
    // An empty target means the rule being typed, as opposed to a stored one.
    connect(m_dropTarget, &QAbstractButton::clicked, this, [this] { chooseImage({}); });
    newRow->addWidget(m_dropTarget);
    m_newText = new QLineEdit;
    m_newText->setPlaceholderText(t.placeholder);
    m_newText->setClearButtonEnabled(true);
    m_newText->setFont(regular);
    SettingsSaveBar::keepReturnKeyIn(m_newText);
    connect(m_newText, &QLineEdit::returnPressed, this, &WebsiteIconRulesSheet::addRule);
    connect(m_newText, &QLineEdit::textChanged, this, &WebsiteIconRulesSheet::refresh);
    newRow->addWidget(m_newText, 1);
    m_addButton = new QuorlinPrimaryButton(t.add);
    m_addButton->setFont(regular);
    // Push buttons in a dialog are auto-default, so Return could press one. Return in the field
    // already calls addRule through returnPressed, and the button must not act on the same key.
    m_addButton->setAutoDefault(false);
    connect(m_addButton, &QPushButton::clicked, this, &WebsiteIconRulesSheet::addRule);
    newRow->addWidget(m_addButton);
    column->addWidget(group);

    m_errorLabel = SheetParts::errorLabel();
    column->addWidget(m_errorLabel);
    // A drop or paste whose text did not come over is told here, where the sheet shows its words: the
    // page's message line is behind the sheet.
    TextPaste::setCutTeller(*this,
                            [this](TextPaste::Cut cut) { setError(TextPaste::cutMessage(cut, m_language)); });

    auto* list = new QVBoxLayout;
    list->setSpacing(10);
    m_headline = new QLabel;
    QFont headlineFont = m_headline->font();
    headlineFont.setWeight(QFont::DemiBold);
    m_headline->setFont(headlineFont);
    list->addWidget(m_headline);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(10);
    list->addLayout(m_rows);
    column->addLayout(list);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Adding, changing and deleting do not touch the cards themselves; they call the store and
    // rely on this signal to show the result.
    connect(&m_store, &WebsiteStore::iconRulesChanged, this, &WebsiteIconRulesSheet::rebuildRows);
    // Must come after the layouts are installed in `content`: rebuildRows asks m_rows for its
    // parent widget and uses the headline and the new rule's field.
    rebuildRows();
    refresh();
}

WebsiteIconRulesSheet::~WebsiteIconRulesSheet()
{
    // The base destructor takes the focus away from a field being edited, which then reports its
    // editing finished to a sheet that is already gone. Hiding the sheet (Close, Escape) has
    // stored that edit already, while the sheet was whole.
    for (QLineEdit* field : std::as_const(m_ruleFields)) {
        // Cuts the connections from this field that have the sheet as receiver or context, which
        // includes the editingFinished lambda made in rebuildRows.
        field->disconnect(this);
    }
}

// Editing can finish without a change, for example by tabbing through a field, so the store is
// called only when the text differs. A rule that has gone meanwhile is skipped. The two iconRules
// calls in the search must refer to the same list for the iterators to match.
void WebsiteIconRulesSheet::commitRule(const QUuid& id, QLineEdit* field)
{
    const auto stored = std::find_if(m_store.iconRules().begin(), m_store.iconRules().end(),
                                     [&](const WebsiteIconRule& r) { return r.id == id; });
    if (stored != m_store.iconRules().end() && stored->urlContains != field->text()) {
        updateRule(id, field->text());
    }
}

WebsiteIconCropSheet* WebsiteIconRulesSheet::cropSheet() const
{
    // Tracked by a QPointer, so this becomes null once the closed crop sheet has been deleted.
    return m_cropSheet;
}

WebsiteRuleOverwriteSheet* WebsiteIconRulesSheet::overwriteSheet() const
{
    return m_overwriteSheet;
}

QDialog* WebsiteIconRulesSheet::deleteConfirmation() const
{
    return m_deleteConfirmation;
}

void WebsiteIconRulesSheet::setImageFileChooser(ImageFileChooser chooser)
{
    // Replaces the panel set in the constructor. An empty chooser makes chooseImage do nothing.
    m_chooseImageFile = std::move(chooser);
}

QString WebsiteIconRulesSheet::urlContains() const
{
    return m_newText->text();
}

void WebsiteIconRulesSheet::setUrlContains(const QString& text)
{
    m_newText->setText(text);
}

QList<WebsiteIconRule> WebsiteIconRulesSheet::listedRules() const
{
    // Sorts a copy and leaves the store's order alone. The sort is stable, so texts the collator
    // holds equal keep the order they have in the store.
    QList<WebsiteIconRule> rules = m_store.iconRules();
    const QCollator collator = LocalizedStandardOrder::collator();
    std::stable_sort(rules.begin(), rules.end(), [&](const WebsiteIconRule& a, const WebsiteIconRule& b) {
        return collator.compare(a.urlContains, b.urlContains) < 0;
    });
    return rules;
}

QLineEdit* WebsiteIconRulesSheet::ruleField(const QUuid& id) const
{
    // Null when no card is shown for the id. The pointer lasts only until the next rebuildRows.
    return m_ruleFields.value(id);
}

// Passing nothing clears the message. Because this ends in refresh, callers change
// m_newIconFilename first, so that the tile and the add button show the new state.
void WebsiteIconRulesSheet::setError(std::optional<QString> message)
{
    m_errorMessage = std::move(message);
    refresh();
}

void WebsiteIconRulesSheet::refresh()
{
    m_errorLabel->setText(m_errorMessage.value_or(QString()));
    m_errorLabel->setVisible(m_errorMessage.has_value());
    // Both halves of a rule are needed: text that is more than spaces, and an icon already saved
    // by the crop step.
    m_addButton->setEnabled(!m_newText->text().trimmed().isEmpty() && m_newIconFilename.has_value());
    m_dropTarget->setImage(SheetParts::storedIcon(m_store, m_newIconFilename));
}

void WebsiteIconRulesSheet::rebuildRows()
{
    const RulesTexts t = rulesTexts(m_language);
    // A deleted rule's button leaves the keyboard on the next rule's, or in the new rule's field when
    // none is left or it went by a click.
    FocusHandover handover(m_rows->parentWidget());
    handover.setFallback(m_newText);
    // The handover is set up while the old cards are still there, since it has to know where the
    // keyboard was before they go.
    handover.retire(m_rows);
    // The map holds plain pointers to fields of the retired cards. It is emptied at once so that
    // neither ruleField nor the destructor meets an old one.
    m_ruleFields.clear();
    const QList<WebsiteIconRule> rules = listedRules();
    m_headline->setText(t.headline.arg(rules.size()));
    for (const WebsiteIconRule& rule : rules) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("ruleCard"));
        card->setStyleSheet(QStringLiteral("#ruleCard { background: palette(base); border-radius: 12px; }"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(14);
        // A card is built anew on each change of the rules, so the thumbnail can keep the image it
        // was given.
        row->addWidget(new IconThumbnail(SheetParts::storedIcon(m_store, rule.iconFilename), 48, 5, 10));
        auto* field = new QLineEdit(rule.urlContains);
        field->setPlaceholderText(t.rowPlaceholder);
        // Stored when the edit is finished (Return or leaving the field), never on each keystroke,
        // so an intermediate text is not refused and snapped back while typing.
        connect(field, &QLineEdit::editingFinished, this,
                [this, field, id = rule.id] { commitRule(id, field); });
        m_ruleFields.insert(rule.id, field);
        row->addWidget(field, 1);
        auto* change = new QPushButton(t.changeImage);
        change->setAutoDefault(false);
        // Captures the id and not the rule: the text or icon may change before a picture is
        // picked, and the current rule is looked up when the crop is applied.
        connect(change, &QPushButton::clicked, this, [this, id = rule.id] { chooseImage({id}); });
        row->addWidget(change);
        auto* trash = new QPushButton;
        trash->setFlat(true);
        trash->setAutoDefault(false);
        trash->setFixedSize(32, 32);
        trash->setIcon(
            SymbolIcons::tinted(QStringLiteral("trash"), withAlpha(QColor(0xFF, 0x3B, 0x30), 0.82)));
        trash->setToolTip(t.deleteButton);
        connect(trash, &QPushButton::clicked, this, [this, rule] { confirmDelete(rule); });
        row->addWidget(trash);
        m_rows->addWidget(card);
    }
}

// Return in the field gets here even while the add button is disabled, so the icon is checked
// again. The text is passed to the store as typed, and a refusal is shown as an error. When
// another rule conflicts, nothing is stored until the overwrite sheet is accepted; cancelling it
// leaves the typed text and the icon in place.
void WebsiteIconRulesSheet::addRule()
{
    if (!m_newIconFilename) {
        return;
    }
    const WebsiteIconRule rule{QUuid::createUuid(), m_newText->text(), *m_newIconFilename};
    if (const auto existing = m_store.conflictingIconRule(rule.urlContains)) {
        auto* sheet = new WebsiteRuleOverwriteSheet(m_store, {*existing, rule}, m_language, this);
        m_overwriteSheet = sheet;
        connect(sheet, &QDialog::accepted, this, [this, sheet] { overwrite(sheet->request()); });
        // The sheet is opened without blocking and outlives this call, so it is deleted after it
        // finishes, whichever way it was closed.
        connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
        sheet->open();
        return;
    }
    if (const auto failure = m_store.upsertIconRule(rule, false)) {
        setError(description(*failure, m_language));
        return;
    }
    // The stored rule now has the icon, so the form starts over: the tile returns to its caption
    // and the add button is disabled until both a text and a picture are given again.
    m_newIconFilename.reset();
    m_newText->clear();
    setError(std::nullopt);
}

void WebsiteIconRulesSheet::overwrite(const WebsiteRuleOverwriteRequest& request)
{
    // Passes true where addRule passes false, because the user has just agreed to the replacement.
    // On failure the form is kept so that the rule can be tried again.
    if (const auto failure = m_store.upsertIconRule(request.incoming, true)) {
        setError(description(*failure, m_language));
        return;
    }
    m_newIconFilename.reset();
    m_newText->clear();
    setError(std::nullopt);
}

void WebsiteIconRulesSheet::chooseImage(WebsiteRuleIconCropTarget target)
{
    if (!m_chooseImageFile) {
        return;
    }
    // The answer may come after the sheet is gone, so the callback holds a guarded pointer and
    // checks it rather than capturing `this`.
    m_chooseImageFile([sheet = QPointer<WebsiteIconRulesSheet>(this), target](const QString& path) {
        if (sheet) {
            sheet->prepareIcon(path, target);
        }
    });
}

// Takes the first address and ignores the rest: dropping three files opens one crop sheet. False
// is returned only for an empty list; a web address or an unreadable picture counts as handled,
// with the reason shown in the sheet.
bool WebsiteIconRulesSheet::importDroppedUrls(const QList<QUrl>& urls)
{
    if (urls.isEmpty()) {
        return false;
    }
    // Only a file on this computer: an address from the web would otherwise be fetched without the
    // checks every icon download goes through.
    if (!urls.first().isLocalFile()) {
        setError(description(WebsiteStoreError{WebsiteStoreError::Kind::invalidImage, {}}, m_language));
        return true;
    }
    prepareIcon(urls.first().toLocalFile(), {});
    return true;
}

void WebsiteIconRulesSheet::prepareIcon(const QString& path, WebsiteRuleIconCropTarget target)
{
    // Remembered here because the crop sheet's callback passes only the PNG; applyCroppedIcon
    // reads the target from this member when the user presses "Use".
    m_iconCropTarget = target;
    const auto validated = WebsiteIconCropProcessor::validatedImage(path);
    if (const auto* error = std::get_if<WebsiteStoreError>(&validated)) {
        setError(description(*error, m_language));
        return;
    }
    if (const auto* error = std::get_if<IconFileReadError>(&validated)) {
        setError(error->problem.text(m_language));
        return;
    }
    // Past both error checks the result holds the picture, so the std::get below cannot fail. A
    // message left from an earlier attempt is cleared before the crop sheet opens.
    setError(std::nullopt);
    auto* sheet = new WebsiteIconCropSheet(
        std::get<QImage>(validated), [this](const QByteArray& png) { return applyCroppedIcon(png); },
        m_language, this);
    m_cropSheet = sheet;
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

// Called by the crop sheet. A returned message keeps that sheet open and is shown there; nothing
// means the icon was taken. With a target id the stored rule is updated at once, otherwise the
// filename waits for addRule.
std::optional<QString> WebsiteIconRulesSheet::applyCroppedIcon(const QByteArray& png)
{
    if (const auto id = m_iconCropTarget.existingRule) {
        const auto& rules = m_store.iconRules();
        const auto rule =
            std::find_if(rules.begin(), rules.end(), [&](const WebsiteIconRule& r) { return r.id == *id; });
        if (rule == rules.end()) {
            // The rule was removed while its picture was being cropped. There is nothing left to
            // change, so no file is saved and no failure is reported.
            return std::nullopt;
        }
        // A copy, so that the id and text used below do not depend on the store's list staying as
        // it is while the icon is saved.
        const WebsiteIconRule current = *rule;
        // The picture is saved before the rule is changed, because the rule needs the filename
        // this returns. If saving fails, the rule keeps its former icon.
        const auto saved = m_store.saveIcon(png, QStringLiteral("rule-") + Identifiers::upperUuid(*id));
        if (const auto* failure = std::get_if<WebsiteStoreFailure>(&saved)) {
            return description(*failure, m_language);
        }
        if (const auto failure =
                m_store.upsertIconRule({current.id, current.urlContains, std::get<QString>(saved)}, false)) {
            return description(*failure, m_language);
        }
        setError(std::nullopt);
        return std::nullopt;
    }
    const auto saved = m_store.saveIcon(png, QStringLiteral("rule"));
    if (const auto* failure = std::get_if<WebsiteStoreFailure>(&saved)) {
        return description(*failure, m_language);
    }
    // Set before setError, whose refresh loads this icon into the tile and may enable the add
    // button.
    m_newIconFilename = std::get<QString>(saved);
    setError(std::nullopt);
    return std::nullopt;
}

// Changes the text and passes the rule's present icon along, since the store takes a whole rule.
// An unknown id is ignored.
void WebsiteIconRulesSheet::updateRule(const QUuid& id, const QString& urlContains)
{
    const auto& rules = m_store.iconRules();
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const WebsiteIconRule& r) { return r.id == id; });
    if (rule == rules.end()) {
        return;
    }
    if (const auto failure = m_store.upsertIconRule({id, urlContains, rule->iconFilename}, false)) {
        // The refused text stays in the field so the user can correct it.
        setError(description(*failure, m_language));
        return;
    }
    setError(std::nullopt);
}

// Returns as soon as the box is open; the answer arrives in the finished handler. The rule waits
// in m_pendingDelete until then.
void WebsiteIconRulesSheet::confirmDelete(const WebsiteIconRule& rule)
{
    const RulesTexts t = rulesTexts(m_language);
    m_pendingDelete = rule;
    auto* box =
        new QMessageBox(QMessageBox::Warning, t.deleteTitle, t.deleteTitle, QMessageBox::NoButton, this);
    box->setInformativeText(t.deleteMessage);
    auto* remove = box->addButton(t.deleteButton, QMessageBox::DestructiveRole);
    box->addButton(t.cancel, QMessageBox::RejectRole);
    // Return therefore confirms the deletion, while Escape stands for Cancel, the one button with
    // the reject role.
    box->setDefaultButton(remove);
    m_deleteConfirmation = box;
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        if (box->clickedButton() == remove) {
            deletePendingRule();
        }
        // Also covers Cancel, where deletePendingRule did not run and the rule would otherwise
        // remain pending.
        m_pendingDelete.reset();
        // Deleted later and not at once, because the box is still sending the signal being
        // handled.
        box->deleteLater();
    });
    box->open();
}

void WebsiteIconRulesSheet::deletePendingRule()
{
    if (!m_pendingDelete) {
        return;
    }
    // The id is copied out first, as the reset destroys the rule that holds it. Resetting before
    // the removal means a second call finds nothing pending, even when the store refuses.
    const QUuid id = m_pendingDelete->id;
    m_pendingDelete.reset();
    if (const auto failure = m_store.removeIconRule(id)) {
        setError(description(*failure, m_language));
        return;
    }
    setError(std::nullopt);
}
