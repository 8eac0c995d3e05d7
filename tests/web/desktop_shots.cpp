// Plays the shared scenario (scenario.json) on the desktop window and writes
// the canvas after every step, up to the game-over box, as desktop-NN.png:
// scenario_shots OUTDIR. Where the browser's shots of the same steps lie in
// OUTDIR (web-1x-NN.png, from shots.js), it compares them: outside the
// rectangles of the labels that show text, every pixel must be the same;
// inside them the two text renderers may differ in their antialiasing.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/main_window.h"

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

Difference compare(const QImage& desktop, const QImage& web, const Window& w) {
    QImage textMask(desktop.size(), QImage::Format_Grayscale8);
    textMask.fill(0);
    for (const ControlState& c : w.controls()) {
        if (!c.shown || c.def->kind != Kind::Label || c.caption.empty()) continue;
        const QRectF r(c.left, c.top, c.def->rect.width, c.def->rect.height);
        const QRect px = r.toAlignedRect().intersected(textMask.rect());
        for (int y = px.top(); y <= px.bottom(); ++y) {
            for (int x = px.left(); x <= px.right(); ++x) textMask.setPixel(x, y, 255);
        }
    }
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
    const auto shoot = [&](std::size_t n) {
        const QString name = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QImage desktop = window.canvas().grab().toImage();
        desktop.save(out.filePath(QStringLiteral("desktop-") + name + QStringLiteral(".png")));
        const QString webFile = out.filePath(QStringLiteral("web-1x-") + name + QStringLiteral(".png"));
        if (!QFile::exists(webFile)) return;
        const QImage web(webFile);
        if (web.size() != desktop.size()) {
            std::printf("step %2zu: the page's shot is %dx%d\n", n, web.width(), web.height());
            ++failures;
            return;
        }
        const Difference d = compare(desktop, web, f.w);
        std::printf("step %2zu: %5d pixels of text differ, %d of pictures\n", n, d.text, d.pictures);
        if (d.pictures > 0) ++failures;
    };

    shoot(0);
    std::size_t n = 0;
    for (const Json& step : scenario["steps"]) {
        ++n;
        // The box would wait for a player; the steps before it are enough.
        if (step.contains("box") || step.contains("closeBox") || step.contains("restart")) break;
        if (step.contains("draws")) {
            for (const Json& u : step["draws"]) rng.push(static_cast<float>(u.get<double>()));
        }
        for (const char* press : {"click", "doubleClick"}) {
            if (step.contains(press)) f.w.click(step[press][0].get<double>(), step[press][1].get<double>());
        }
        if (step.contains("wait")) f.w.advanceBy(static_cast<std::int64_t>(step["wait"].get<double>()));
        shoot(n);
    }
    if (failures > 0) std::printf("%d shots differ outside the text\n", failures);
    return failures > 0 ? 1 : 0;
}
