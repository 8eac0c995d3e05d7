// Plays the shared scenario (scenario.json) on the desktop window and writes
// the canvas after every step, up to the game-over box, as desktop-NN.png,
// then the game-over box and the help as the page lays it out
// (desktop-box.png, desktop-help.png): scenario_shots OUTDIR. Where the
// browser's shots of the same lie in OUTDIR (web-1x-NN.png, web-1x-box.png
// and web-1x-help.png from shots.js), it compares them: outside the
// rectangles of text and of the rounded buttons, every pixel must be the
// same; inside them the two renderers may differ in their antialiasing.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_box.h"
#include "app/main_window.h"
#include "app/replay.h"

namespace {

using namespace furnace;
using Json = nlohmann::json;

Json readScenario() {
    std::ifstream in(std::string(FURNACE_WEB_TESTS_DIR) + "/scenario.json");
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

struct Difference {
    int pictures = 0;  // pixels that differ outside the text
    int text = 0;      // pixels that differ inside the labels' rectangles
};

void mark(QImage& mask, const QRectF& r) {
    const QRect px = r.toAlignedRect().intersected(mask.rect());
    for (int y = px.top(); y <= px.bottom(); ++y) {
        for (int x = px.left(); x <= px.right(); ++x) mask.setPixel(x, y, 255);
    }
}

QImage emptyMask(QSize size) {
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    return mask;
}

// The window: its labels' rectangles.
QImage windowMask(QSize size, const Window& w) {
    QImage mask = emptyMask(size);
    for (const ControlState& c : w.controls()) {
        if (!c.shown || c.def->kind != Kind::Label || c.caption.empty()) continue;
        mark(mask, QRectF(c.left, c.top, c.def->rect.width, c.def->rect.height));
    }
    return mask;
}

// A box: around each text, and each button whole (its rounded rim is
// antialiased like text).
QImage boxMask(QSize size, const BoxPanel& box, TextMeasure& m) {
    QImage mask = emptyMask(size);
    for (const DrawOp& op : box.ops) {
        if (op.kind == DrawOp::Kind::Text) {
            mark(mask, QRectF(op.x - 2, op.y - m.ascent(op.font) - 2, m.width(op.font, op.text) + 4,
                              m.ascent(op.font) + m.descent(op.font) + 4));
        }
        if (op.kind == DrawOp::Kind::Button)
            mark(mask, QRectF(op.box.left, op.box.top, op.box.width, op.box.height));
    }
    return mask;
}

Difference compare(const QImage& desktop, const QImage& web, const QImage& textMask) {
    Difference d;
    const QImage a = desktop.convertToFormat(QImage::Format_RGB32);
    const QImage b = web.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (qGray(textMask.pixel(x, y)) != 0) {
                ++d.text;
            } else {
                ++d.pictures;
            }
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenario_shots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const Json scenario = readScenario();

    ScriptedSource rng;
    MainWindow window(rng);
    window.show();
    Form1& f = window.form();
    int failures = 0;
    const auto check = [&](const QString& name, const QImage& desktop, const auto& maskOf) {
        desktop.save(out.filePath(QStringLiteral("desktop-") + name + QStringLiteral(".png")));
        const QString webFile = out.filePath(QStringLiteral("web-1x-") + name + QStringLiteral(".png"));
        if (!QFile::exists(webFile)) return;
        const QImage web(webFile);
        if (web.size() != desktop.size()) {
            std::printf("%5s: the page's shot is %dx%d, the desktop's %dx%d\n", qPrintable(name), web.width(),
                        web.height(), desktop.width(), desktop.height());
            ++failures;
            return;
        }
        const Difference d = compare(desktop, web, maskOf(desktop.size()));
        std::printf("%5s: %5d pixels of text differ, %d of pictures\n", qPrintable(name), d.text, d.pictures);
        if (d.pictures > 0) ++failures;
    };
    const auto shoot = [&](std::size_t n) {
        check(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), window.canvas().grab().toImage(),
              [&](QSize size) { return windowMask(size, f.w); });
    };
    QtMeasure measure(1);
    const auto shootBox = [&](const QString& name, const QString& title, const BoxPanel& panel) {
        GameBox box(title, panel, &window);
        check(name, box.grab().toImage(), [&](QSize size) { return boxMask(size, panel, measure); });
    };

    shoot(0);
    std::size_t n = 0;
    for (const Json& step : scenario["steps"]) {
        ++n;
        // The box is shot as the canvas would show it, without waiting for a player.
        if (step.contains("closeBox") || step.contains("restart")) break;
        if (step.contains("draws")) {
            for (const Json& u : step["draws"]) rng.push(static_cast<float>(u.get<double>()));
        }
        for (const char* press : {"click", "doubleClick"}) {
            if (step.contains(press)) f.w.click(step[press][0].get<double>(), step[press][1].get<double>());
        }
        if (step.contains("wait")) f.w.advanceBy(static_cast<std::int64_t>(step["wait"].get<double>()));
        if (step.contains("box")) {
            const auto panel = window.session().boxPanel(measure);
            if (!panel) {
                std::printf("step %2zu: no game-over box\n", n);
                ++failures;
                break;
            }
            shootBox(QStringLiteral("box"), qs(window.session().box()->title), *panel);
            break;
        }
        shoot(n);
    }
    // The help as the page shows it on a device with a keyboard.
    shootBox(QStringLiteral("help"), QStringLiteral("帮助"), layoutHelp(HelpFacts{true, false}, measure));
    if (failures > 0) std::printf("%d shots differ outside the text\n", failures);
    return failures > 0 ? 1 : 0;
}
