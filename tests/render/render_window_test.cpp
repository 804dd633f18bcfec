/*
 * Drives the real window and frame loop with SDL events, the clock and the fullscreen switch.
 * Events go onto SDL's queue first and take effect when the engine next runs frames. The tests
 * therefore push, run, and then look at the counters or sizes.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/time.h"
#include "platform/render/screen.h"
#include "render/render_fixture.h"

namespace {

using render_test::RenderTest;

TEST_F(RenderTest, ListenersHearEveryPolledEventUntilRemoved) {
    int heard = 0;
    int token = window->addEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT && e.user.code == 42) ++heard;
    });
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = 42;
    // SDL copies the event into its queue, so the same e can be pushed again.
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);
    engine->runFrames(1);
    EXPECT_EQ(heard, 2);
    window->removeEventListener(token);
    SDL_PushEvent(&e);
    engine->runFrames(1);
    EXPECT_EQ(heard, 2);
}

TEST_F(RenderTest, AQuitEventEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // None of the five frames counts as run, because the waiting quit event stops the loop first.
    EXPECT_EQ(engine->runFrames(5), 0);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(RenderTest, FramesAreCappedAtSixtyPerSecond) {
    double start = window->now();
    // Thirteen frames have twelve gaps, 0.2 s in all; with 1 ms of slack the test passes from
    // 0.199 s up.
    engine->runFrames(13);
    // Twelve full frame periods at least between the first and the last swap.
    EXPECT_GE(window->now() - start, 12.0 / 60.0 - 1e-3);
    EXPECT_GT(vk::Time::deltaTime(), 0.0f);
}

TEST_F(RenderTest, ScreenSizeFollowsTheDrawable) {
    EXPECT_EQ(vk::Screen::width(), window->drawableWidth());
    EXPECT_EQ(vk::Screen::height(), window->drawableHeight());
    window->toggleFullscreen();
    engine->runFrames(2);
    render_test::Pixels p = frame();
    EXPECT_EQ(p.width, vk::Screen::width());
    EXPECT_EQ(p.height, vk::Screen::height());
    window->toggleFullscreen();
    EXPECT_FALSE(window->fullscreen());
}

}  // namespace
