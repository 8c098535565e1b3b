// The longest stall of the event loop while the picture library window adds a 4000 x 3000 JPEG
// (goal: under 100 ms). A 1 ms timer ticks through the whole add; the widest gap between two
// ticks is the time the window could not answer. For comparison, the same add done directly on
// the calling thread (what the window would stall without its worker).
#include "organs/picture_library.h"
#include "organs/ui/picture_library_window.h"
#include "platform/file_io.h"
#include "ui/application_setup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace atelion;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRuns = 5;

// A photograph-like picture: smooth gradients with fine noise, so the JPEG has a real size.
RgbImage photo()
{
    RgbImage image{kWidth, kHeight, {}};
    image.rgb.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::uint32_t seed = 12345;
    std::size_t i = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28);
            image.rgb[i++] = static_cast<std::uint8_t>((x * 255 / kWidth + noise) & 0xFF);
            image.rgb[i++] = static_cast<std::uint8_t>((y * 255 / kHeight + noise) & 0xFF);
            image.rgb[i++] = static_cast<std::uint8_t>(((x + y) / 28 + noise) & 0xFF);
        }
    }
    return image;
}

struct Stall
{
    qint64 longestMs = 0;
    qint64 totalMs = 0;
};

Stall addInWindow(TMetaFileFrm &window, const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    Stall stall;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        stall.longestMs = std::max(stall.longestMs, now - last);
        last = now;
    });
    QEventLoop loop;
    QObject::connect(&window, &TMetaFileFrm::pictureWorkDone, &loop, [&] {
        // One more tick after the result was shown, so its cost is counted too.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    ticker.start();
    window.addPictureFile(file);
    loop.exec();
    QApplication::processEvents();
    const qint64 now = clock.elapsed();
    stall.longestMs = std::max(stall.longestMs, now - last);
    stall.totalMs = now;
    return stall;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir dir;
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QApplication app(argc, argv);
    setupApplication(app);

    const std::filesystem::path folder(dir.path().toStdString());
    const std::filesystem::path picture = folder / "photo.jpg";
    writeFileAtomic(picture, encodeJpeg(photo()));
    std::printf("picture: %d x %d JPEG, %ju bytes\n", kWidth, kHeight,
                static_cast<std::uintmax_t>(std::filesystem::file_size(picture)));

    PictureLibrary library;
    library.ADOConnected(folder / "bench.QV3");
    TMetaFileFrm window(library);
    window.show();
    QApplication::processEvents();

    qint64 worst = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Stall s = addInWindow(window, QString::fromStdString(picture.string()));
        worst = std::max(worst, s.longestMs);
        std::printf("window add %d: longest event-loop stall %lld ms, add took %lld ms\n", run + 1,
                    static_cast<long long>(s.longestMs), static_cast<long long>(s.totalMs));
    }
    QElapsedTimer direct;
    direct.start();
    PreparedPicture prepared = preparePicture(picture);
    const qint64 prepare = direct.elapsed();
    library.add(std::move(prepared));
    std::printf("the same add on the calling thread: %lld ms (reading and decoding %lld ms, "
                "storing %lld ms)\n",
                static_cast<long long>(direct.elapsed()), static_cast<long long>(prepare),
                static_cast<long long>(direct.elapsed() - prepare));
    std::printf("longest stall over %d adds: %lld ms (goal under 100 ms)\n", kRuns,
                static_cast<long long>(worst));
    return 0;
}
