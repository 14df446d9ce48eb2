#include "engine/render/gl/gl_device.h"
#include "support/engine/picture_test.h"

namespace dv::test {
namespace {

using namespace engine;

using ScreenTest = PictureTest;

TEST_F(ScreenTest, ADevicePreparedAheadDrawsOnThisThread) {
    show(whitePicture(40, 40), {1, 1, 0}, Color(1, 0, 0));
    screen().prepareDevice();
    // Another thread makes the device meanwhile; drawing takes it over.
    step();
    EXPECT_FALSE(screen().hasDevice());
    EXPECT_THAT(capture().at(100, 100), Looks(Color(1, 0, 0)));
    ASSERT_TRUE(screen().hasDevice());

    // Once there is a device, there is nothing more to prepare.
    GlDevice& device = screen().device();
    screen().prepareDevice();
    screen().prepareDevice();
    EXPECT_EQ(&screen().device(), &device);
    EXPECT_THAT(capture().at(100, 100), Looks(Color(1, 0, 0)));
}

TEST_F(ScreenTest, ADevicePreparedAndNeverUsedEndsWithTheApplication) {
    screen().prepareDevice();
    screen().prepareDevice();
    step(3);
    EXPECT_FALSE(screen().hasDevice());
}

} // namespace
} // namespace dv::test
