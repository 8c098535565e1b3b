#pragma once

#include "image/decoded_image.h"
#include "model/page_store.h"
#include "platform/picture_codec.h"
#include "sim/core/panel_simulator.h"

#include <QImage>

// The page on show drawn with the editor's organ previews, each organ with its live state:
// values, texts and states written into the simulator's own store, lamps and switches by their
// bit, bars and trends by their values; hidden registers left out.
namespace atelion::sim {

// The pictures of the image's picture table, as the organs' previews take them.
class ImagePictures
{
public:
    ImagePictures() = default;
    explicit ImagePictures(const std::vector<DecodedPicture> &pictures);
    const RgbImage *number(int n) const;

private:
    std::vector<RgbImage> m_pictures;
};

// The screen at the panel's resolution (the model's display size).
QImage renderLivePage(PanelSimulator &panel, PageStore &store, const ImagePictures &pictures);

} // namespace atelion::sim
