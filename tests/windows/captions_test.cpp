// Every caption of every window shows whole, in the fonts the program uses,
// at the usual 96 DPI and (run again with QT_FONT_DPI=120) at large fonts:
// each line a label or button draws lies inside the place it has for it.
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest/QTest>

#include "common/fonts.h"
#include "common/program.h"
#include "shell/install_windows.h"
#include "window_fixture.h"

using namespace kestrane;

Q_DECLARE_METATYPE(form_slot program::*)

namespace {

// Where a caption is drawn, and the room it has there: measured as the
// label or the style lays the text out, not as the widget reports its hint.
struct caption_place {
    QString text;
    QFont font;
    QRectF room;
    int flags;
};

// A blank at the end of a label's caption shows nothing, so it may lie
// outside ("Class ").
caption_place place_of(const QLabel& label) {
    const int wrap = label.wordWrap() ? int(Qt::TextWordWrap) : 0;
    QString shown = label.text();
    while (shown.endsWith(' ')) {
        shown.chop(1);
    }
    return {shown, label.font(), QRectF(label.contentsRect()), int(label.alignment()) | wrap};
}

caption_place place_of(const QAbstractButton& button, QStyle::SubElement contents, int alignment) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    return {button.text(), button.font(), QRectF(room), alignment | int(Qt::TextShowMnemonic)};
}

// Empty when the caption fits, else what overflows where.
QString overflow(const QString& name, const caption_place& place) {
    const QRectF drawn = QFontMetricsF(place.font).boundingRect(place.room, place.flags, place.text);
    if (place.room.contains(drawn)) {
        return {};
    }
    return QStringLiteral("%1 \"%2\" needs %3 x %4 at %5,%6, has %7 x %8 at %9,%10")
        .arg(name, place.text)
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(drawn.left())
        .arg(drawn.top())
        .arg(place.room.width())
        .arg(place.room.height())
        .arg(place.room.left())
        .arg(place.room.top());
}

}  // namespace

class captions_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

private slots:
    void initTestCase() { install_fonts(); }

    void init() {
        make_program();
        install_windows(*app);
    }

    void cleanup() { destroy_program(); }

    void every_caption_shows_whole_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<int>("captions");  // visible labels and buttons
        QTest::newRow("main window") << &program::admission_form << 15 + 4 + 3;
        QTest::newRow("splash window") << &program::startup_form << 4;
        QTest::newRow("about window") << &program::about_form << 4;
        QTest::newRow("goodbye window") << &program::Good_bye_form << 4 + 1;
        QTest::newRow("class rank help") << &program::class_rank_help_form << 1;
        QTest::newRow("SAT help") << &program::SAT_help_form << 1;
        QTest::newRow("extracurricular help") << &program::extracurricular_rank_help_form << 1;
    }

    // The two check boxes of the main window are left out: their width
    // leaves no room for their captions by definition.
    void every_caption_shows_whole() {
        QFETCH(form_slot program::*, slot);
        QFETCH(int, captions);
        ((*app).*slot).Show();
        form* window = ((*app).*slot).instance();
        QVERIFY(window != nullptr && window->isVisible());

        QStringList overflowing;
        int measured = 0;
        const auto check = [&](const QWidget& widget, const caption_place& place) {
            if (!widget.isVisible()) {
                return;
            }
            ++measured;
            const QString problem = overflow(widget.objectName(), place);
            if (!problem.isEmpty()) {
                overflowing.append(problem);
            }
        };
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            check(*label, place_of(*label));
        }
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            check(*button, place_of(*button, QStyle::SE_PushButtonContents, Qt::AlignCenter));
        }
        for (const QRadioButton* option : window->findChildren<QRadioButton*>()) {
            check(*option, place_of(*option, QStyle::SE_RadioButtonContents, Qt::AlignLeft | Qt::AlignVCenter));
        }
        QCOMPARE(measured, captions);
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join("; ")));
    }
};

QTEST_MAIN(captions_test)
#include "captions_test.moc"
