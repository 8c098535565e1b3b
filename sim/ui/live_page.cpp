/*
 * Draws the page the panel is showing through the editor's page renderer, feeding each organ's
 * live state in through the renderer's organDisplay callback. For every used slot, prepare()
 * either rules the organ out or returns a display. It writes texts into the store as a side
 * effect, so the renderer picks them up from there, and sets bit, bar, picture or trend fields on
 * the display itself. ImagePictures turns a picture number into an image pointer for those
 * displays.
 */
#include "sim/ui/live_page.h"

#include "editor/page_render.h"
#include "organs/organ_types.h"
#include "sim/core/dynamic_text_states.h"

#include <array>

namespace atelion::sim {
namespace {

// Per-slot results of one render; the trend vectors hold copies that displays point into, so this
// must outlive renderPage.
struct LiveOrgans
{
    std::array<std::optional<OrganDisplay>, kSlotCount> displays{};
    std::array<std::vector<double>, kSlotCount> samples{};
};

// Writes the organ's live text into its slot and says how to draw it; nothing hides it.
std::optional<OrganDisplay> prepare(PanelSimulator &panel, PageStore &store, const ImagePictures &pictures,
                                    int page, int slot, OrganDisplay display, std::vector<double> &samples)
{
    // A slot the panel reports as not visible gets no display at all, whatever its type.
    if (!panel.organVisible(slot)) {
        return std::nullopt;
    }
    switch (store.organType(page, slot)) {
    case organ::Register: {
        const RegisterView view = panel.registerView(slot);
        if (view.hidden) {
            return std::nullopt;
        }
        store.setText(page, col::OrganText1, slot, view.text);
        break;
    }
    case organ::DynamicText: {
        const std::optional<int> state = panel.dynamicTextState(slot);
        const auto states = dynamicTextStates(store, page, slot);
        // A missing state, or one past the end of the organ's state list, blanks both language
        // texts; with three states, state 3 shows nothing.
        const bool shown = state && static_cast<std::size_t>(*state) < states.size();
        store.setText(page, col::OrganText1, slot, shown ? states[static_cast<std::size_t>(*state)].languageOne : "");
        store.setText(page, col::OrganText2, slot, shown ? states[static_cast<std::size_t>(*state)].languageTwo : "");
        break;
    }
    case organ::AsciiChinese:
        store.setText(page, col::OrganText1, slot, panel.asciiText(slot));
        break;
    case organ::Lamp:
    case organ::BitSwitch:
        display.bitOn = panel.bitSwitchOn(slot);
        break;
    case organ::Bar:
        display.barFill = panel.barFill(slot);
        break;
    case organ::Picture:
        display.picture = pictures.number(store.get(page, col::OrganParamB, slot));
        break;
    case organ::Trend: {
        const auto &live = panel.trendSamples(slot);
        samples.assign(live.begin(), live.end());
        // The display keeps only a pointer, so the samples are copied into the caller's per-slot
        // vector rather than into a local.
        display.trendSamples = &samples;
        break;
    }
    default:
        break;
    }
    return display;
}

} // namespace

ImagePictures::ImagePictures(const std::vector<DecodedPicture> &pictures)
{
    for (const DecodedPicture &p : pictures) {
        m_pictures.push_back({p.width, p.height, p.rgb});
    }
}

const RgbImage *ImagePictures::number(int n) const
{
    // The image keeps the pictures in the library's order without their numbers, which count
    // from 0: picture n is the one at n.
    return n >= 0 && n < static_cast<int>(m_pictures.size()) ? &m_pictures[static_cast<std::size_t>(n)]
                                                             : nullptr;
}

QImage renderLivePage(PanelSimulator &panel, PageStore &store, const ImagePictures &pictures)
{
    const int page = panel.currentPage();
    // Page 0 has no organs to draw; the screen is plain black at the size of page 1.
    if (page == 0) {
        const Size size = store.PageSize(1);
        QImage blank(size.width, size.height, QImage::Format_RGB32);
        blank.fill(Qt::black);
        return blank;
    }
    PageRenderOptions options;
    options.display.language = panel.language();
    options.display.interfaceLanguage = panel.language();
    options.grid.shown = false;
    options.windowColour = QColor(Qt::white);
    auto live = std::make_unique<LiveOrgans>();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Type 0 marks an empty slot, whose display stays nullopt.
        if (store.organType(page, slot) != 0) {
            live->displays[static_cast<std::size_t>(slot)] =
                prepare(panel, store, pictures, page, slot, options.display, live->samples[static_cast<std::size_t>(slot)]);
        }
    }
    // The callback captures `live` by reference and is only used inside renderPage below, while
    // `live` still exists.
    options.organDisplay = [&live](int slot) { return live->displays[static_cast<std::size_t>(slot)]; };
    return renderPage(store, page, options, nullptr);
}

} // namespace atelion::sim
