// SPDX-License-Identifier: GPL-3.0-or-later
// A toolkit plugin that looks at the real executable's main window as a user sees it.
// Loaded with the toolkit's standard option "-plugin tarnwhistle_window_probe:<file>"
// (the plugin directory on QT_PLUGIN_PATH), it waits for the main window to be shown,
// takes a picture of the screen where the window is (the platform's own screen grab:
// on Windows what GDI reads back from the screen) and finds, for every visible control
// that has a text (labels, buttons, check boxes, group box titles, lists' current
// entries, edit and spin boxes, the log), whether that text is drawn: whether the area
// where the control draws its text holds ink, pixels that stand out from the area's
// background. It writes <file> (JSON, described below), <file>.png (the picture) and
// closes the window, which ends the program.
//
// A window is painted in steps: until every text shows, it looks again every 250 ms,
// for at most 20 s, and then reports what it saw last.
//
// <file>: {"ui_languages": [...], "qt_cancel": Qt's own "Cancel" in the language
// installed, "controls": [{"name", "class", "text", "rect": [x, y, w, h] in the window,
// "ink_pixels", "ink_rows", "shown"}], "missing": [the names of controls not shown]}.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <optional>

namespace {

// Where a control draws its text, in its own coordinates, and that text.
struct TextArea
{
    QWidget *control;
    QString text;
    QRect rect;
};

// Pixels differing from the area's background by at least this much in grey level
// (0-255) count as ink: text, also a disabled control's grey text, not the gentle
// shades of a button's face.
constexpr int INK_CONTRAST = 40;
// A text is shown when its ink spans this many pixel rows: the height of a small digit,
// more than the stray row a text cut off at the area's edge leaves.
constexpr int SHOWN_INK_ROWS = 5;
constexpr int POLL_MS = 250;
constexpr int GIVE_UP_MS = 20000;

QRect shrunk(const QRect &rect, int margin)
{
    return rect.adjusted(margin, margin, -margin, -margin);
}

std::optional<TextArea> button_text_area(QAbstractButton *button)
{
    if (button->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    // A push button's contents area still holds its focus frame at the edge.
    const int margin = contents == QStyle::SE_PushButtonContents ? 2 : 0;
    return TextArea{button, button->text(), shrunk(button->style()->subElementRect(contents, &option, button), margin)};
}

std::optional<TextArea> combo_text_area(QComboBox *combo)
{
    if (combo->isEditable() || combo->currentText().isEmpty())
        return std::nullopt; // an editable one's text is its line edit's
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.currentText = combo->currentText();
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return TextArea{combo, combo->currentText(), shrunk(field, 1)};
}

std::optional<TextArea> group_title_area(QGroupBox *group)
{
    if (group->title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (group->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    return TextArea{group, group->title(), label};
}

// The line edit of a spin box or an editable list draws the text its owner shows: the
// area is the line edit's, the control reported is the owner.
std::optional<TextArea> line_edit_area(QLineEdit *edit)
{
    if (edit->text().isEmpty())
        return std::nullopt;
    QWidget *owner = edit;
    if (qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) || qobject_cast<QComboBox *>(edit->parentWidget()))
        owner = edit->parentWidget();
    const int margin = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) + 1 : 0;
    QRect rect = shrunk(edit->rect(), margin);
    rect.translate(edit->mapTo(owner, QPoint(0, 0)));
    return TextArea{owner, edit->text(), rect};
}

std::optional<TextArea> text_area(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text().trimmed().isEmpty() ? std::nullopt
                                                 : std::optional<TextArea>(TextArea{label, label->text(), label->contentsRect()});
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button_text_area(button);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo_text_area(combo);
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group_title_area(group);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return line_edit_area(edit);
    if (auto *log = qobject_cast<QPlainTextEdit *>(widget)) {
        if (log->toPlainText().trimmed().isEmpty())
            return std::nullopt;
        QWidget *viewport = log->viewport();
        return TextArea{log, log->toPlainText(), shrunk(viewport->rect(), 2).translated(viewport->mapTo(log, QPoint(0, 0)))};
    }
    return std::nullopt;
}

struct Ink
{
    int pixels = 0;
    int rows = 0;
};

// The ink in `rect` of `picture`: pixels that stand out from the most common grey level.
Ink ink_in(const QImage &picture, const QRect &rect)
{
    const QRect area = rect.intersected(picture.rect());
    Ink ink;
    if (area.isEmpty())
        return ink;
    std::array<int, 256> histogram{};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++histogram[qGray(picture.pixel(x, y))];
    int background = 0;
    for (int level = 1; level < 256; ++level)
        if (histogram[level] > histogram[background])
            background = level;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int in_row = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAbs(qGray(picture.pixel(x, y)) - background) >= INK_CONTRAST)
                ++in_row;
        ink.pixels += in_row;
        if (in_row > 0)
            ++ink.rows;
    }
    return ink;
}

QWidget *shown_main_window()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && qstrcmp(top->metaObject()->className(), "EncoderWindow") == 0
            && top->windowHandle() && top->windowHandle()->isExposed())
            return top;
    return nullptr;
}

class WindowProbe : public QObject
{
public:
    explicit WindowProbe(const QString &file) : report_file(file)
    {
        connect(&poll, &QTimer::timeout, this, [this] { look(); });
        poll.start(POLL_MS);
    }

private:
    void look()
    {
        QWidget *window = shown_main_window();
        if (!window)
            return;
        if (waited_ms < 0)
            waited_ms = 0;
        else
            waited_ms += POLL_MS;
        // What the screen shows where the window's inside is, at one pixel per pixel.
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        QScreen *screen = window->screen();
        const QRect on_screen = inside.translated(-screen->geometry().topLeft());
        QImage picture = screen->grabWindow(0, on_screen.x(), on_screen.y(), on_screen.width(), on_screen.height())
                             .toImage()
                             .scaled(window->size())
                             .convertToFormat(QImage::Format_RGB32);
        QJsonArray controls;
        QJsonArray missing;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(window))
                continue;
            const std::optional<TextArea> area = text_area(widget);
            if (!area)
                continue;
            const QRect rect(area->control->mapTo(window, area->rect.topLeft()), area->rect.size());
            const Ink ink = ink_in(picture, rect);
            const bool shown = ink.rows >= SHOWN_INK_ROWS;
            const QString name = area->control->objectName();
            controls.append(QJsonObject{
                {QStringLiteral("name"), name},
                {QStringLiteral("class"), QString::fromLatin1(area->control->metaObject()->className())},
                {QStringLiteral("text"), area->text},
                {QStringLiteral("rect"), QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
                {QStringLiteral("ink_pixels"), ink.pixels},
                {QStringLiteral("ink_rows"), ink.rows},
                {QStringLiteral("shown"), shown},
            });
            if (!shown)
                missing.append(name);
        }
        if (!missing.isEmpty() && waited_ms < GIVE_UP_MS)
            return;
        poll.stop();
        picture.save(report_file + QStringLiteral(".png"));
        const QJsonObject report{
            {QStringLiteral("ui_languages"), QJsonArray::fromStringList(QLocale::system().uiLanguages())},
            {QStringLiteral("qt_cancel"), QCoreApplication::translate("QPlatformTheme", "Cancel")},
            {QStringLiteral("controls"), controls},
            {QStringLiteral("missing"), missing},
        };
        QFile out(report_file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QJsonDocument(report).toJson());
        window->close();
    }

    QString report_file;
    QTimer poll;
    int waited_ms = -1;
};

} // namespace

class WindowProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe_plugin.json")

public:
    QObject *create(const QString &key, const QString &argument) override
    {
        if (key.compare(QLatin1String("tarnwhistle_window_probe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new WindowProbe(argument);
    }
};

#include "window_probe_plugin.moc"
