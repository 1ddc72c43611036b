/*
 * Draws one sheet of knobs and sliders in random styles, as a picture to look at; no result is
 * compared.
 */
#include "controls/knobs/VectorWheel.h"
#include "controls/sliders/VectorSlider.h"
#include "dsp/Random.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

TEST(RandomStylesGallery, Sheet) {
    // Seeded before a control exists, so that styles drawn from the shared generator repeat from
    // run to run.
    SharedRandom().Seed(3);
    TSheet sheet(600, 300, 144);
    std::vector<TBaseVectorWheel*> wheels;
    // Makes ten columns, the last at 534, of two knobs and a slider.
    for (int x = 12; x < 560; x += 58) {
        wheels.push_back(sheet.Add<TVectorWheel>({x, 12, 29, 29}));
        wheels.push_back(sheet.Add<TVectorWheel>({x, 60, 44, 44}));
        wheels.push_back(sheet.Add<TVectorSlider>({x, 130, 39, 150}));
    }
    for (TBaseVectorWheel* wheel : wheels) {
        wheel->SetVectorOptions(wheel->VectorOptions().With({vwAutoRailColor, vwAutoGearOutColor}));
        wheel->SetOptions({wwAutoSize, wwRulerPauses});
        wheel->SetValue(40000);
    }
    sheet.Load();
    for (TBaseVectorWheel* wheel : wheels) wheel->RandomizeStyle();
    sheet.Save(u"RandomStyles");
}

} // namespace
} // namespace kestrin
