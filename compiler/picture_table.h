#pragma once

#include "compiler/image_writer.h"
#include "model/record_db.h"

#include <filesystem>
#include <vector>

// The picture table at the end of the image (BmpToArray / Color65KOut): a count byte, then per
// picture its width, height and RGB565 pixels, rows top first.
namespace atelion {

// Pictures with a number of 50 or more are not sent to the panel.
inline constexpr long long kPanelPictureIdLimit = 50;

// Encodes the rows of "select * from PData where PID=1" in query order. A blob that is not a
// picture, or a picture too large for the table's fields, ends the compile with a CompileError
// naming the picture number.
// `parts`, when given, receives the bytes each picture takes.
void encodePictureTable(ImageWriter &out, const std::vector<DbRow> &rows,
                        std::vector<ImagePart> *parts = nullptr);

// Reads the project's ".PIC" (the template's pictures when the project has none yet).
void writePictureTable(ImageWriter &out, const std::filesystem::path &project,
                       std::vector<ImagePart> *parts = nullptr);

// The picture library file the table is read from: the project's ".PIC", else the template.
std::filesystem::path pictureTableSource(const std::filesystem::path &project);

} // namespace atelion
