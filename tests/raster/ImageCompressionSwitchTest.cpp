// The compression switch that writers of project files and package records
// turn: through the installed switch, off again when the scope ends.

#include "raster/ImageStoreServices.h"
#include "tests/raster/RasterServicesDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace image_compression_switch_test {

class RecordingSwitch : public IImageCompressionServices {
public:
    void SetCompressImages(bool compress) override { turns.push_back(compress); }
    std::vector<bool> turns;
};

TEST(ImageCompressionSwitch, AScopeTurnsTheInstalledSwitchOnAndOffAgainAndARemovedOneIsNotTurned)
{
    RecordingSwitch recording;
    SwapRasterService(&RasterServices::imageCompression, &recording);
    {
        CCompressedImages compressed;
        EXPECT_EQ(recording.turns, std::vector<bool>{true});
    }
    SetImageStoreCompression(true);
    SwapRasterService(&RasterServices::imageCompression, nullptr);
    SetImageStoreCompression(false);
    EXPECT_EQ(recording.turns, (std::vector<bool>{true, false, true}));
}

}  // namespace image_compression_switch_test
