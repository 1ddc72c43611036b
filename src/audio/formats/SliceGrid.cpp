/*
 * Reads a slice grid and turns it into markers, tempo and beat count on a sample. The file is
 * parsed completely before the sample is touched, so a damaged grid changes nothing. Counts and
 * lengths in the file are only claims: the readers cut them to the bytes present and remember the
 * shortage.
 */
#include "audio/formats/SliceGrid.h"

#include "audio/Hooks.h"
#include "audio/WAVSample.h"
#include "audio/formats/ByteReader.h"
#include "audio/formats/FileResults.h"

namespace kestrin {

namespace {

constexpr std::string_view Magic = "Kavrel Grid";
// The fields fill the header exactly: tempo at 27 to 34, four bytes skipped, bars at 39, mask
// factor at 43 and the old field at 47, ending at 51.
constexpr size_t HeaderSize = 51, TempoOffset = 27;

constexpr auto NotAGrid = u"Error|Grid file is not correctly formatted.";
constexpr auto Obsolete = u"Error|The format of this grid file is obsolete and not supported anymore.\r\r"
                          u"Please use the latest version of your slicing tool to convert this file to the new format.";

/// The positions are stored masked, the last one first.
TkvPositions ReadPositions(TByteReader& file, uint32_t mask) {
    const auto count = file.Skip(9).Little<uint32_t>();
    // The product is taken in 64 bits, since a large count times 4 would wrap in 32.
    TByteReader stored(file.Take(uint64_t{count} * sizeof(uint32_t)));
    // The size comes from the bytes that were really there, so a false count cannot ask for
    // gigabytes.
    TkvPositions positions(stored.Remaining() / sizeof(uint32_t));
    for (auto slice = positions.rbegin(); slice != positions.rend(); ++slice)
        slice->Position = int(stored.Little<uint32_t>() ^ mask);

    // Fewer names than positions leave the remaining slices unnamed; surplus names are not read.
    const size_t names = std::min<size_t>(file.Skip(5).Little<uint32_t>(), positions.size());
    for (TkvPosition& slice : std::span(positions).first(names)) slice.Name = file.Text(file.Little<uint32_t>());
    return positions;
}

} // namespace

std::optional<TSliceGrid> ReadGridFile(TByteView bytes, bool showErrors) {
    const auto refuse = [&](const char16_t* message) {
        if (showErrors) AudioHooks.ShowError(message);
        return std::nullopt;
    };
    TByteReader file(bytes);
    // The file starts with the header's length. It is held to 0 to 51, so a negative length gives
    // an empty header, which fails the magic.
    TByteReader header(file.Take(Clamp(file.Little<int32_t>(), 0, HeaderSize)));
    if (header.Text(Magic.size()) != Magic) return refuse(NotAGrid);

    TSliceGrid grid{header.Skip(TempoOffset - Magic.size()).Little<double>(), header.Skip(4).Little<uint32_t>()};
    const auto maskFactor = header.Little<uint32_t>(), oldField = header.Little<uint32_t>();
    // A header shorter than 51 bytes reads its missing fields as zeros, so `Overran` has to be
    // asked as well.
    if (header.Overran() || maskFactor == 0 || oldField != 0) return refuse(Obsolete);

    grid.Positions = ReadPositions(file, maskFactor * maskFactor);
    if (file.Overran()) return refuse(NotAGrid);
    return grid;
}

void ApplyGrid(TWAVSample& sample, TByteView bytes, double scale) {
    const auto grid = ReadGridFile(bytes);
    // The last position only ends the last slice, so one alone describes no slice, and five give
    // four markers.
    if (!grid || grid->Positions.size() < 2) return;
    sample.IncludeFlags(TSampleFlag::HadRegions);
    if (!sample.ReadRegions()) return;

    for (size_t i = 0; i + 1 < grid->Positions.size(); ++i) {
        const TkvPosition& slice = grid->Positions[i];
        sample.Regions().push_back({.Start = Round(slice.Position * scale),
                                    .Name = slice.Name,
                                    .Text = "KGR slice #" + std::to_string(i + 1)});
    }
    sample.Validate();
    // A bar counts as four beats: 8 bars set 32.
    sample.SetBeatCount(4.0 * grid->Bars);
    // The tempo is raw bits from the file and may be infinite or not a number; the sample then
    // keeps its own.
    if (std::isfinite(grid->Tempo)) sample.SetTempo(grid->Tempo);
    sample.SetLooped(DefaultLooped);
}

void ReadGridSideCar(TWAVSample& sample, TStringView audioFileName, bool onlyWithoutRegions) {
    if (onlyWithoutRegions && sample.RegionCount() > 0) return;
    Guarded([&] {
        const TString fileName = ChangeFileExt(audioFileName, u".KGR");
        if (!FileExistsQuiet(fileName)) return;
        // Positions are scaled by the ratio of the sample's two rates: at 0.5, position 1000
        // becomes frame 500.
        if (const auto bytes = ReadFileBytes(fileName)) ApplyGrid(sample, *bytes, sample.SampleRate() / sample.Rate2());
    });
}

} // namespace kestrin
