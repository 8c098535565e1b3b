/*
 * Builds the fixed choice lists of the working parameters, in the order whose index the settings
 * store. The link lists come from the tables in link_line.h. It also formats status-bar texts from
 * stored indices, looking each one up through at or parityText; both return empty text out of
 * range, so a bad stored value shows as a blank.
 */
#include "params/ui/parameter_lists.h"

#include "model/settings_record.h"
#include "params/device_lists.h"
#include "params/link_line.h"
#include "ui/ui_text.h"

#include <iterator>

namespace atelion::parameter_lists {

QStringList models()
{
    // The stored model index selects from this list, so entries must keep their order.
    return {"PNL-A(240*320)", "PNL-B(320*240)", "PNL-C(480*320)", "PNL-D(480*320)",
            "PNL-E(320*480)", "PNL-F(256*64)",  "PNL-F(64*256)"};
}

QStringList baudRates()
{
    QStringList list;
    for (const int rate : kLinkBaudRates) {
        list << QString::number(rate);
    }
    return list;
}

namespace {

struct Parity
{
    const char *zh;
    const char *en;
};
// Must follow the order of kLinkParities (none, odd, even); the static_assert holds only the
// counts equal.
constexpr Parity kParities[] = {{"无", "None"}, {"奇数", "Odd"}, {"偶数", "Even"}};
static_assert(std::size(kParities) == kLinkParities.size());

} // namespace

QStringList parities()
{
    QStringList list;
    for (const Parity &p : kParities) {
        // Only the Chinese names; parityText picks the interface language.
        list << QString::fromUtf8(p.zh);
    }
    return list;
}

QString parityText(long index)
{
    if (index < 0 || index >= static_cast<long>(std::size(kParities))) {
        return {};
    }
    const Parity &p = kParities[index];
    return uiText(p.zh, p.en);
}

namespace {

template <std::size_t n> QStringList bitCounts(const std::array<int, n> &counts)
{
    QStringList list;
    for (const int c : counts) {
        // Each count is shown with a " b" suffix, for example 8 becomes "8 b".
        list << QString::number(c) + " b";
    }
    return list;
}

} // namespace

QStringList dataBits()
{
    return bitCounts(kLinkDataBits);
}

QStringList stopBits()
{
    return bitCounts(kLinkStopBits);
}

QString at(const QStringList &list, long index)
{
    return index >= 0 && index < list.size() ? list.at(static_cast<int>(index)) : QString();
}

QString modelStatus(const PageStore &st)
{
    // Only the low six bits pick the model; for example a stored 0x41 shows entry 1,
    // "PNL-B(320*240)".
    return " " + at(models(), get(st, settings::PanelModel) & 0x3F);
}

QString linkStatus(const PageStore &st, const DeviceLists &lists)
{
    // A protocol index beyond the loaded names gives an empty name but leaves the rest of the text
    // intact.
    const auto protocol = static_cast<std::size_t>(get(st, settings::Link1Protocol));
    const QString name =
        protocol < lists.protocolNames.size() ? fromGbk(lists.protocolNames[protocol]) : QString();
    return " " + name + " ( " + at(baudRates(), get(st, settings::Link1Baud)) + " " +
           parityText(get(st, settings::Link1Parity)) + " " +
           at(dataBits(), get(st, settings::Link1DataBits)) + " " +
           at(stopBits(), get(st, settings::Link1StopBits)) + " )";
}

} // namespace atelion::parameter_lists
