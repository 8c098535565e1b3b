/*
 * Builds a throwaway panel project on disk and compiles it into the download image that the
 * simulator tests load. The constructor fills a PageStore with settings, two pages and four organs
 * on page 1. It then compiles the store, keeps the image bytes in memory and writes them to p.bin;
 * the destructor deletes the whole folder. CLI tests pass the image path to the program, and
 * window tests open a session directly from the bytes. The lamp colours are shared constants so
 * pixel checks can compare against them.
 */
#pragma once

#include "compiler/build_nx_data.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "tests/compiler/image_test_support.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// A small panel project compiled into its download image: page 1 with a lamp (M5), a key to
// page 2, a register entry D100 within 10..100 and an alternating switch (M6); page 2 empty.
namespace atelion::test {

inline constexpr std::uint32_t kLampOnColour = 0x00FF00;  // green, 0x00BBGGRR
inline constexpr std::uint32_t kLampOffColour = 0x0000FF; // red

class SimProjectFolder
{
public:
    // Protocol 0 gives an offline-only project; the online tests pass the Modbus RTU code.
    explicit SimProjectFolder(int link1Protocol = 0)
    {
        // The folder name carries the process id, so test processes running side by side do not
        // collide.
        folder = TempDir() / ("sim-project-" + std::to_string(getpid()));
        // Removes anything left by an earlier process that had the same id.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        project = folder / "p.QV3";
        image = folder / "p.bin";
        applyNewProjectSettings(*store, "1234");
        set(*store, settings::PanelModel, std::uint16_t{1}); // 320 x 240
        set(*store, settings::Link1Protocol, static_cast<std::uint16_t>(link1Protocol));
        set(*store, settings::InitialPage, std::uint32_t{1});
        // Both pages are created before organs are placed on page 1.
        freshPage(*store, 1, "One");
        freshPage(*store, 2, "Two");
        store->setText(1, col::PageAttr, 5, "16777215");
        store->setText(2, col::PageAttr, 5, "16777215");
        // The lamp covers 15..34 in both directions, showing its back colour while M5 is 0 and its
        // front colour while M5 is 1.
        place(*store, 1, Organ{.type = organ::Lamp, .slot = 0, .left = 15, .top = 15, .width = 20, .height = 20,
                               .back = kLampOffColour, .front = kLampOnColour, .address = 5,
                               .operand = OrganOperand::make(0, 0, false)});
        // The window test touches this key at (60,15) and expects page 2, the valueB given here.
        place(*store, 1, Organ{.type = organ::FunctionKey, .slot = 1, .left = 55, .top = 15, .width = 40,
                               .height = 20, .back = 0xC0C0C0, .valueB = 2, .flags = 4, .text1 = "P2"});
        // The header comment gives this entry limits of 10..100, matching valueB and valueA; the
        // keypad test is refused at 101.
        place(*store, 1, Organ{.type = organ::Register, .slot = 2, .left = 115, .top = 15, .width = 60,
                               .height = 20, .back = 0xFFFFFF, .address = 100, .optionA = 1,
                               .valueA = 100, .valueB = 10, .paramA = 0x0300});
        // The bit switch on M6 sits at (15,55); the window test toggles it with a touch at
        // (20,55).
        place(*store, 1, Organ{.type = organ::BitSwitch, .slot = 3, .left = 15, .top = 55, .width = 40,
                               .height = 20, .back = 0xFFFFFF, .address = 6,
                               .operand = OrganOperand::make(0, 0, false), .paramB = 3});
        // The bytes are kept so window tests can open a session without reading p.bin back.
        const ImageBytes built = buildDeviceImage(*store, project).bytes;
        bytes.assign(built.begin(), built.end());
        writeFileAtomic(image, bytes);
    }
    ~SimProjectFolder() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder, project, image;
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    std::vector<std::uint8_t> bytes;
};

} // namespace atelion::test
