// Draws the pictures of the "Gallery" folder that the picture library window opens ("由图库添加"):
// a few plain symbols of machines for panel pages, written as 24-bit bitmaps.
//   make_gallery <folder>
#include "platform/file_io.h"
#include "platform/picture_codec.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace atelion;

namespace {

// An 8-bit red, green and blue triple, copied into the canvas buffer in that byte order.
struct Colour
{
    std::uint8_t r, g, b;
};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kGrey{96, 96, 96};
constexpr Colour kSilver{176, 176, 176};
constexpr Colour kRed{200, 32, 32};
constexpr Colour kBlue{32, 96, 200};
constexpr Colour kLightBlue{128, 184, 240};
constexpr Colour kGreen{32, 150, 64};
constexpr Colour kYellow{240, 200, 32};

// A position in canvas pixels; fractions are allowed because discs, rings and polygons test pixel
// centres, not corners.
struct Point
{
    double x, y;
};

// Each shape call paints straight into the buffer, so later calls cover earlier ones; the pictures
// below rely on that order, e.g. the tank's liquid goes down before its frame lines.
class Canvas
{
public:
    Canvas(int width, int height) : m_image{width, height, {}}
    {
        // Every byte starts at 255, so each picture begins white and shapes only paint over it.
        m_image.rgb.resize(static_cast<std::size_t>(width * height * 3), 255);
    }

    void pixel(int x, int y, Colour c)
    {
        // Shapes may reach past the edges; those pixels are dropped instead of written out of
        // range.
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) {
            return;
        }
        // Rows are packed with no padding: pixel (x, y) starts at byte (y * width + x) * 3, e.g.
        // (2, 1) on a 96-wide canvas starts at byte 294.
        const auto i = static_cast<std::size_t>((y * m_image.width + x) * 3);
        m_image.rgb[i] = c.r;
        m_image.rgb[i + 1] = c.g;
        m_image.rgb[i + 2] = c.b;
    }
    void rect(int x, int y, int w, int h, Colour c)
    {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                pixel(i, j, c);
            }
        }
    }
    // A one-pixel outline lying inside the w by h box, so frame and rect with the same arguments
    // share their outer pixels.
    void frame(int x, int y, int w, int h, Colour c)
    {
        rect(x, y, w, 1, c);
        rect(x, y + h - 1, w, 1, c);
        rect(x, y, 1, h, c);
        rect(x + w - 1, y, 1, h, c);
    }
    void disc(double cx, double cy, double r, Colour c)
    {
        // Scans the whole canvas and paints each pixel whose centre lies within r of (cx, cy);
        // cost grows with canvas size, not disc size.
        forEach([&](int x, int y) {
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) {
                pixel(x, y, c);
            }
        });
    }
    void ring(double cx, double cy, double r, double thickness, Colour c)
    {
        forEach([&](int x, int y) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Only centres at a distance in [r - thickness, r] are painted, so the ring's outer
            // edge matches a disc of radius r.
            if (d <= r && d >= r - thickness) {
                pixel(x, y, c);
            }
        });
    }
    void line(Point a, Point b, double thickness, Colour c)
    {
        // Stamps discs of diameter thickness at two steps per pixel of length, e.g. a 24-pixel
        // line gets 48 steps and 49 discs half a pixel apart; the max keeps steps at least 1 so
        // the division is defined when a equals b.
        const double steps = std::max(1.0, std::hypot(b.x - a.x, b.y - a.y) * 2);
        for (int i = 0; i <= static_cast<int>(steps); ++i) {
            const double t = i / steps;
            disc(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, thickness / 2, c);
        }
    }
    void polygon(const std::vector<Point> &p, Colour c)
    {
        forEach([&](int x, int y) {
            bool inside = false;
            const double px = x + 0.5, py = y + 0.5;
            // Even-odd rule: each edge crossed by a ray from the pixel centre toward +x toggles
            // inside; j trails i, so the closing edge from the last vertex to the first is
            // included.
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                // The straddle test is false for horizontal edges, which keeps their zero height
                // out of the division.
                if ((p[i].y > py) != (p[j].y > py) &&
                    px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                    inside = !inside;
                }
            }
            if (inside) {
                pixel(x, y, c);
            }
        });
    }
    const RgbImage &image() const { return m_image; }

private:
    template <typename F> void forEach(F f)
    {
        for (int y = 0; y < m_image.height; ++y) {
            for (int x = 0; x < m_image.width; ++x) {
                f(x, y);
            }
        }
    }
    RgbImage m_image;
};

RgbImage bicycle()
{
    Canvas c(96, 64);
    c.ring(22, 44, 15, 3, kGrey);
    c.ring(74, 44, 15, 3, kGrey);
    const Point rear{22, 44}, pedal{46, 44}, seat{40, 20}, head{66, 20}, front{74, 44};
    // The six frame tubes between rear hub, pedal axle, seat, head and front hub, drawn after the
    // wheels so they cover the rings where they meet.
    for (const auto &[a, b] : {std::pair{rear, pedal},
                               {pedal, seat},
                               {seat, head},
                               {head, front},
                               {pedal, head},
                               {rear, seat}}) {
        c.line(a, b, 3, kRed);
    }
    c.line({34, 16}, {46, 16}, 3, kBlack); // saddle
    c.line({66, 20}, {68, 12}, 2, kBlack);
    c.line({63, 12}, {74, 12}, 3, kBlack); // handlebar
    c.disc(46, 44, 3, kBlack);
    return c.image();
}

RgbImage motor()
{
    Canvas c(72, 48);
    c.rect(10, 8, 44, 30, kBlue);
    for (int x = 14; x < 52; x += 6) {
        c.rect(x, 8, 2, 30, kLightBlue); // cooling ribs
    }
    c.rect(54, 19, 14, 6, kSilver); // shaft
    c.rect(4, 14, 6, 18, kGrey);    // fan cover
    c.rect(6, 38, 52, 6, kGrey);    // foot
    c.frame(10, 8, 44, 30, kBlack);
    return c.image();
}

RgbImage pump()
{
    Canvas c(64, 64);
    c.rect(40, 8, 20, 10, kSilver); // outlet
    c.frame(40, 8, 20, 10, kBlack);
    c.disc(30, 32, 22, kGreen);
    c.ring(30, 32, 22, 2, kBlack);
    c.disc(30, 32, 7, kWhite);
    c.ring(30, 32, 7, 2, kBlack);
    c.polygon({{14, 52}, {46, 52}, {54, 62}, {6, 62}}, kGrey); // base
    return c.image();
}

RgbImage valve()
{
    Canvas c(48, 48);
    c.polygon({{4, 22}, {24, 32}, {4, 42}}, kRed);
    c.polygon({{44, 22}, {24, 32}, {44, 42}}, kRed);
    c.line({24, 32}, {24, 10}, 3, kBlack);
    c.line({12, 8}, {36, 8}, 4, kBlack); // hand wheel seen from the side
    c.rect(0, 30, 4, 5, kSilver);
    c.rect(44, 30, 4, 5, kSilver);
    return c.image();
}

RgbImage fan()
{
    Canvas c(64, 64);
    c.ring(32, 32, 30, 3, kGrey);
    for (int k = 0; k < 4; ++k) {
        // Four blades a quarter turn apart, turned 0.4 radians off the axes, each a disc centred
        // 14 pixels from the hub.
        const double a = k * 3.14159265 / 2 + 0.4;
        c.disc(32 + 14 * std::cos(a), 32 + 14 * std::sin(a), 9, kLightBlue);
    }
    c.disc(32, 32, 5, kBlack);
    return c.image();
}

RgbImage tank()
{
    Canvas c(48, 72);
    c.rect(8, 36, 32, 28, kLightBlue); // liquid
    c.frame(8, 8, 32, 56, kBlack);
    c.frame(9, 9, 30, 54, kBlack);
    c.rect(20, 2, 8, 6, kSilver);  // inlet
    c.rect(40, 56, 8, 5, kSilver); // outlet
    c.line({12, 36}, {36, 36}, 1, kBlue);
    c.rect(2, 20, 4, 40, kYellow); // level scale
    return c.image();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gallery <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::pair<const char *, RgbImage (*)()> pictures[] = {
        {"Bicycle.bmp", bicycle}, {"Motor.bmp", motor}, {"Pump.bmp", pump},
        {"Valve.bmp", valve},     {"Fan.bmp", fan},     {"Tank.bmp", tank}};
    try {
        // The first failure to draw, encode or write ends the run with exit code 1; pictures after
        // it are not written, earlier ones stay.
        for (const auto &[name, draw] : pictures) {
            writeFileAtomic(folder / name, encodeBmp(draw()));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_gallery: %s\n", e.what());
        return 1;
    }
    return 0;
}
