#include "objects/SurfaceLight.h"

#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "objects/UniformImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace surface_light_test {

// Bytes from hexadecimal text, spaces ignored.
Bytes Hex(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    for (size_t k = 0; k + 1 < digits.size(); k += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(k, 2), nullptr, 16)));
    return out;
}

// The settings part of a default model: bump 1.0, eye 10000, ambient 0.5,
// diffuse 0.8, specular 0.9, shininess 3.0, both colours white, mode 0.
const std::string kDefaultSettings =
    "000000000000f03f 000000000088c340 000000000000e03f 9a9999999999e93f cdccccccccccec3f 0000000000000840"
    "ffffff00 ffffff00 00000000";

CSurfaceLightItem Light(int type)
{
    CSurfaceLightItem l;
    l.type = type;
    return l;
}

// Whether every pixel holds blue, green, red and alpha.
::testing::AssertionResult AllPixels(const Bytes& image, BYTE b, BYTE g, BYTE r, BYTE a)
{
    for (size_t k = 0; k < image.size(); k += 4)
        if (image[k] != b || image[k + 1] != g || image[k + 2] != r || image[k + 3] != a)
            return ::testing::AssertionFailure() << "pixel " << k / 4 << ": " << int(image[k]) << ", "
                                                 << int(image[k + 1]) << ", " << int(image[k + 2]) << ", "
                                                 << int(image[k + 3]);
    return ::testing::AssertionSuccess();
}

TEST(CSurfaceLightRecordTest, GoldenBytesEmptyAndWithALight)
{
    CSurfaceLight model;
    const Bytes empty = StoredBytes(model);
    EXPECT_EQ(empty, Hex(kDefaultSettings + "00000000 ffffffff"));
    EXPECT_EQ(empty.size(), 68u);

    CSurfaceLightItem light = Light(2);
    light.color = 0x112233;
    model.lights = {light};
    const Bytes one = StoredBytes(model);
    EXPECT_EQ(one, Hex(kDefaultSettings + "01000000" + "02000000 33221100" +
                       "0000000000000040 0000000000000840 0000000000000040 000000000000e03f 000000000000e03f"
                       "000000000000e03f 000000000000e03f 507d5b062815ec3f 000000000000e03f" +
                       "ffffffff"));
    EXPECT_EQ(one.size(), 68u + 80);
}

TEST(CSurfaceLightRecordTest, RoundTripReplacesLightsAndRaisesTheBumpScale)
{
    CSurfaceLight model;
    model.eyeDistance = 500;
    model.ambient = 0.1;
    model.diffuse = 0.2;
    model.specular = 0.3;
    model.shininess = 7;
    model.surfaceColor = 0x0000FF;
    model.specularColor = 0x00FF00;
    model.surfaceMode = 2;
    for (int type : {0, 1, 2, 3}) {
        CSurfaceLightItem l = Light(type);
        l.color = 0x10203 * (type + 1);
        l.intensity = type + 0.5;
        l.azimuth = -type;
        l.distance = 3 + type;
        model.lights.push_back(l);
    }

    CSurfaceLight loaded;
    loaded.lights = {Light(3), Light(3)};
    LoadFromBytes(loaded, StoredBytes(model));
    EXPECT_TRUE(loaded.IsEqual(&model));

    // A bump scale below 1 (or not a number) reads as 1.
    for (double bump : {0.25, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        model.bumpScale = bump;
        LoadFromBytes(loaded, StoredBytes(model));
        EXPECT_EQ(loaded.bumpScale, 1.0);
    }
    model.bumpScale = 2.5;
    LoadFromBytes(loaded, StoredBytes(model));
    EXPECT_EQ(loaded.bumpScale, 2.5);
}

TEST(CSurfaceLightRecordTest, DamagedCountsAreRefusedBeforeReading)
{
    CSurfaceLight model;
    model.lights = {Light(1), Light(2)};
    const Bytes good = StoredBytes(model);
    const size_t countAt = 60;  // six doubles, two colours, the mode

    const unsigned char counts[][4] = {
        {0xFF, 0xFF, 0xFF, 0x7F},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x80},
        {0x03, 0x00, 0x00, 0x00},  // 3 lights: 240 bytes, 164 remain
    };
    for (const auto& count : counts) {
        Bytes damaged = good;
        std::copy(count, count + 4, damaged.begin() + countAt);
        CSurfaceLight loaded;
        loaded.lights = {Light(3)};
        int cause = -1;
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
            [&] { LoadFromBytes(loaded, damaged); }, [&](CArchiveException* e) { cause = e->m_cause; }));
        EXPECT_EQ(cause, CArchiveException::badSchema);
        EXPECT_EQ(loaded.GetCount(), 0);
    }

    for (size_t length : {size_t(0), size_t(30), good.size() - 1}) {
        CSurfaceLight loaded;
        int cause = -1;
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
            [&] { LoadFromBytes(loaded, Bytes(good.begin(), good.begin() + length)); },
            [&](CArchiveException* e) { cause = e->m_cause; }));
        EXPECT_EQ(cause, CArchiveException::endOfFile);
    }
}

TEST(CSurfaceLightModelTest, CopyComparisonAndItems)
{
    CSurfaceLight source;
    source.lights = {Light(1), Light(3)};
    source.ambient = 0.25;

    CSurfaceLight copy;
    copy.lights = {Light(0)};
    copy = source;
    EXPECT_TRUE(copy.IsEqual(&source));
    EXPECT_FALSE(copy.IsEqual(nullptr));
    source.lights[0].azimuth = 1;
    EXPECT_EQ(copy.lights[0].azimuth, 3.0);

    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetItem(1), &copy.lights[1]);
    EXPECT_EQ(copy.GetItem(2), nullptr);
    EXPECT_EQ(copy.GetItem(-1), nullptr);

    const std::function<void(CSurfaceLight&)> changes[] = {
        [](CSurfaceLight& m) { m.bumpScale = 2; },       [](CSurfaceLight& m) { m.eyeDistance = 1; },
        [](CSurfaceLight& m) { m.ambient = 0.3; },       [](CSurfaceLight& m) { m.diffuse = 0.3; },
        [](CSurfaceLight& m) { m.specular = 0.3; },      [](CSurfaceLight& m) { m.shininess = 4; },
        [](CSurfaceLight& m) { m.surfaceColor = 0; },    [](CSurfaceLight& m) { m.specularColor = 0; },
        [](CSurfaceLight& m) { m.surfaceMode = 1; },     [](CSurfaceLight& m) { m.lights.pop_back(); },
        [](CSurfaceLight& m) { m.lights[1].type = 2; },  [](CSurfaceLight& m) { m.lights[1].color = 1; },
        [](CSurfaceLight& m) { m.lights[1].focus = 1; }, [](CSurfaceLight& m) { m.lights[1].coneCos = 0; },
        [](CSurfaceLight& m) { m.lights[1].distance = 0.25; },
    };
    for (const auto& change : changes) {
        CSurfaceLight other = copy;
        change(other);
        EXPECT_FALSE(other.IsEqual(&copy));
    }
}

TEST(CSurfaceLightModelTest, PreparingALightRaisesItsElevationAndPlacesIt)
{
    CSurfaceLightItem point = Light(2);
    point.azimuth = 0;
    point.elevation = 0.05;
    point.x = 0.25;
    point.y = 0.25;
    point.distance = 0.5;
    point.cone = 1.0;
    point.coneCos = 0;
    point.Prepare(200, 100);
    EXPECT_EQ(point.elevation, 0.1);
    EXPECT_EQ(point.coneCos, std::cos(1.0));
    // Target (50, 75) in the upward frame, 100 pixels away along +x, 1000 up.
    EXPECT_DOUBLE_EQ(point.position[0], 150);
    EXPECT_DOUBLE_EQ(point.position[1], 75);
    EXPECT_DOUBLE_EQ(point.position[2], 1000);

    CSurfaceLightItem sun = Light(1);
    sun.azimuth = M_PI / 2;
    sun.elevation = 1;
    sun.color = RGB(255, 0, 51);
    sun.intensity = 2;
    sun.Prepare(10, 10);
    EXPECT_NEAR(sun.position[0], 0, 1e-15);
    EXPECT_EQ(sun.position[1], 1);
    EXPECT_EQ(sun.position[2], 1);
    EXPECT_NEAR(sun.axis[1], std::sqrt(0.5), 1e-15);
    EXPECT_EQ(sun.effective[0], 2);
    EXPECT_EQ(sun.effective[1], 0);
    EXPECT_DOUBLE_EQ(sun.effective[2], 0.4);
}

TEST(CSurfaceLightShadeTest, AmbientTermsAndSurfaceModes)
{
    // No lights: material × ambient, alpha kept.
    CSurfaceLight model;
    Bytes image = UniformImage(5, 4, 255, 100, 7, 33);
    model.Shade(image.data(), 5, 4);
    EXPECT_TRUE(AllPixels(image, 127, 50, 3, 33));

    // The surface colour instead of the pixel's own.
    model.surfaceMode = 1;
    model.surfaceColor = RGB(100, 255, 0);
    image = UniformImage(5, 4, 9, 9, 9, 200);
    model.Shade(image.data(), 5, 4);
    EXPECT_TRUE(AllPixels(image, 0, 127, 50, 200));

    // An ambient light adds its colour × intensity, also on black.
    model.surfaceMode = 0;
    CSurfaceLightItem ambient = Light(0);
    ambient.color = RGB(100, 50, 200);
    ambient.intensity = 1;
    model.lights = {ambient};
    image = UniformImage(3, 3, 0, 0, 0, 255);
    model.Shade(image.data(), 3, 3);
    EXPECT_TRUE(AllPixels(image, 200, 50, 100, 255));
}

TEST(CSurfaceLightShadeTest, FlatDirectionalLightAndTheSingularPixel)
{
    // Without a height map every normal is (0, 0, 1): a directional light
    // at elevation 0.1 meets it at 10 / sqrt(101).
    CSurfaceLight model;
    model.specular = 0;
    CSurfaceLightItem sun = Light(1);
    sun.azimuth = 0.7;
    sun.elevation = 0.01;  // raised to 0.1
    sun.intensity = 1;
    model.lights = {sun};
    Bytes image = UniformImage(6, 5, 100, 100, 100, 1);
    model.Shade(image.data(), 6, 5);
    EXPECT_TRUE(AllPixels(image, 129, 129, 129, 1));  // 100/255 × (0.5 + 0.8 × 0.995) × 255
    EXPECT_EQ(model.lights[0].elevation, 0.1);

    // A 1 × 1 image has no neighbours, so no normal and no diffuse part; a
    // light straight above it reflects away from the eye.
    model.specular = 0.9;
    CSurfaceLightItem above = Light(2);
    above.elevation = 1e-3;
    above.distance = 0.001;
    model.lights = {above};
    image = UniformImage(1, 1, 255, 255, 255, 9);
    model.Shade(image.data(), 1, 1);
    EXPECT_TRUE(AllPixels(image, 127, 127, 127, 9));
    image = UniformImage(2, 2, 255, 255, 255, 9);
    model.Shade(image.data(), 2, 2);
    EXPECT_GT(image[0], 127);
}

TEST(CSurfaceLightShadeTest, SpotLightsLightOnlyInsideTheirCone)
{
    // A spot right above the middle, pointing down its own axis; white light.
    auto shadeWithSpot = [](double cone) {
        CSurfaceLight model;
        CSurfaceLightItem spot = Light(3);
        spot.azimuth = 0;
        spot.elevation = 0.5;
        spot.distance = 0.3;
        spot.cone = cone;
        spot.focus = 0.1;
        spot.intensity = 1;
        model.lights = {spot};
        Bytes image = UniformImage(21, 21, 100, 100, 100, 255);
        model.Shade(image.data(), 21, 21);
        return image;
    };
    const Bytes unlit = UniformImage(21, 21, 50, 50, 50, 255);

    // A cone of 0 ends where its axis is: nothing anywhere. Right angles
    // and wider have no edge to fall towards: nothing either.
    for (double cone : {0.0, 2.0, 3.0, -2.0})
        EXPECT_EQ(shadeWithSpot(cone), unlit) << cone;

    // A valid cone lights the pixels inside it and stays dark at its edge.
    const Bytes lit = shadeWithSpot(0.6);
    int brighter = 0, unchanged = 0;
    for (size_t k = 0; k < lit.size(); k += 4) {
        if (lit[k] > 50) ++brighter;
        if (lit[k] == 50) ++unchanged;
    }
    EXPECT_GT(brighter, 0);
    EXPECT_GT(unchanged, 0);
}

TEST(CSurfaceLightShadeTest, HeightMapTopRowMeetsTheImageTopRow)
{
    // A raised top row tilts the row just below it away from a light from
    // above (+y in the shading frame); rows further down stay flat.
    const int width = 3, height = 4;
    Bytes map(size_t(width) * height, 0);
    for (int x = 0; x < width; ++x) map[size_t(x)] = 255;

    CSurfaceLight model;
    model.specular = 0;
    CSurfaceLightItem sun = Light(1);
    sun.azimuth = M_PI / 2;
    sun.elevation = 1;
    sun.intensity = 1;
    model.lights = {sun};

    Bytes flat = UniformImage(width, height, 100, 100, 100, 255);
    model.Shade(flat.data(), width, height);
    model.SetHeightMap(map.data(), width, height);
    Bytes bumpy = UniformImage(width, height, 100, 100, 100, 255);
    model.Shade(bumpy.data(), width, height);

    auto row = [&](const Bytes& p, int memoryRow) { return p[size_t(memoryRow) * width * 4 + 4]; };
    EXPECT_EQ(row(bumpy, 0), row(flat, 0));
    EXPECT_EQ(row(bumpy, 1), row(flat, 1));
    EXPECT_LT(row(bumpy, 2), row(flat, 2));

    // A copy does not take the borrowed map; a bump scale below 1 is raised.
    CSurfaceLight copy = model;
    copy.bumpScale = 0.25;
    Bytes copied = UniformImage(width, height, 100, 100, 100, 255);
    copy.Shade(copied.data(), width, height);
    EXPECT_EQ(copied, flat);
    EXPECT_EQ(copy.bumpScale, 1.0);

    // A smaller map tiles: one raised row of a two-row map raises every other row.
    const Bytes small = {255, 255, 255, 0, 0, 0};
    model.SetHeightMap(small.data(), 3, 2);
    Bytes tiled = UniformImage(width, height, 100, 100, 100, 255);
    model.Shade(tiled.data(), width, height);
    EXPECT_NE(tiled, flat);
    EXPECT_NE(tiled, bumpy);
}

TEST(CSurfaceLightShadeTest, HostileValuesStayInRange)
{
    // Values from damaged files: whatever they light, bytes stay bytes and
    // alpha keeps its value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CSurfaceLight model;
    model.bumpScale = 1e300;
    model.shininess = nan;
    model.eyeDistance = -inf;
    for (int type : {1, 2, 3, 77}) {
        CSurfaceLightItem l = Light(type);
        l.elevation = nan;
        l.intensity = 1e308;
        l.focus = -inf;
        l.distance = inf;
        model.lights.push_back(l);
    }
    const Bytes map = {0, 255, 17, 3};
    model.SetHeightMap(map.data(), 2, 2);
    Bytes image = UniformImage(7, 5, 10, 20, 30, 44);
    model.Shade(image.data(), 7, 5);
    for (size_t k = 3; k < image.size(); k += 4)
        EXPECT_EQ(image[k], 44);
}

}  // namespace surface_light_test
