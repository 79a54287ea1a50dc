// The large-fonts warning on the real font measurement. Run once at the usual
// 96 DPI and once with QT_FONT_DPI=120: only the second warns.
#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>

#include "common/fonts.h"
#include "common/program.h"
#include "common/qt_platform.h"
#include "fake_platform.h"
#include "shell/startup_form.h"
#include "window_fixture.h"

using namespace kestrane;

namespace {

// Measures text as the program does and fakes everything else.
class measuring_platform : public testing::fake_platform {
public:
    // Passes the measurement through to the real platform and keeps the last width, so the test
    // sees exactly what the Load handler compared.
    float text_width(const QString& text, const QFont& font) override {
        measured_width = real.text_width(text, font);
        return measured_width;
    }

    qt_platform real;
    // Stays -1 if nothing was measured, which then counts as no warning.
    float measured_width = -1.0F;
};

}  // namespace

class startup_fonts_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_fonts(); }

    void cleanup() { testing::expect_no_windows_left(); }

    void warning_follows_the_display_font_size() {
        // The line after next checks that the screen really reports this DPI, so a mismatched
        // environment fails before any window opens.
        const int dpi = qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
        QVERIFY(dpi == 96 || dpi == 120);
        QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), dpi);
        const bool large_fonts = dpi == 120;

        measuring_platform os;
        program app(os);
        app.startup_form.set_factory([&app] { return new startup_form(app); });
        // At large fonts the warning box appears; answering yes lets the splash window go on to
        // show.
        if (large_fonts) {
            os.answers = {answer_yes};
        }
        app.startup_form.Show();
        qInfo("\"test font length\" measures %.2f pixels at %d DPI", double(os.measured_width), dpi);
        // The warning needs a width strictly over 70 pixels, so this must hold exactly when fonts
        // are large.
        QCOMPARE(os.measured_width > 70.0F, large_fonts);
        QCOMPARE(os.boxes.size(), std::size_t{large_fonts ? 1U : 0U});
        QVERIFY(app.startup_form.as<startup_form>()->isVisible());
    }
};

QTEST_MAIN(startup_fonts_test)
#include "startup_fonts_test.moc"
