#include "world/LineartLevel.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MapManager, ZoomStaysWithinItsRange)
{
    const float rows[][2] = {{0.1f, 0.4f}, {5.0f, 2.0f}, {1.3f, 1.3f}, {0.4f, 0.4f}, {2.0f, 2.0f},
                             {-1.0f, 0.4f}, {NAN, 0.4f}};
    for (const auto& row : rows)
    {
        MapManager map;
        map.SetZoom(row[0]);
        EXPECT_EQ(map.GetZoom(), row[1]) << row[0];
    }
}

TEST(MapManager, HoldsOneLevelAndTheFlowFlags)
{
    MapManager map;
    EXPECT_EQ(map.GetZoom(), 1.0f);
    EXPECT_TRUE(map.openSky);
    EXPECT_FALSE(map.restartRequested);
    EXPECT_FALSE(map.IsIntroActive());
    EXPECT_FALSE(map.IsLevelEnding());
    EXPECT_EQ(map.GetLevel(), nullptr);

    LineartLevel* first = new LineartLevel();
    map.SetLevel(first);
    map.SetLevel(nullptr);
    EXPECT_EQ(map.GetLevel(), first);
    // The first one is destroyed as the second takes its place.
    LineartLevel* second = new LineartLevel();
    map.SetLevel(second);
    EXPECT_EQ(map.GetLevel(), second);
    EXPECT_TRUE(map.IsLevelLoaded());
    map.UnloadLevel();
    EXPECT_EQ(map.GetLevel(), nullptr);
    EXPECT_FALSE(map.IsLevelLoaded());
    map.SetLevel(new LineartLevel());  // left for the destructor

    map.SetPlayerStart(50, 60, 1);
    float x, y, z;
    map.GetPlayerStart(&x, &y, &z);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 60.0f);
    EXPECT_EQ(z, 1.0f);

    map.BeginWarp();
    EXPECT_TRUE(map.IsLevelEnding());
    map.BeginLevelIntro();
    EXPECT_TRUE(map.IsIntroActive());
}
