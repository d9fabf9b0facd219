#pragma once
// The program's side of the document class for tests that run it in the
// real frame loop: an exit request ends the loop; the screen time-out is
// left alone.

#include "Main.h"
#include "platform/app/Application.h"

namespace shelltest {

class LoopHost : public Main::Host {
public:
    explicit LoopHost(platform::Application& app) : app_(app) {}
    void exit(int code) override { app_.requestExit(code); }
    void allowScreenTimeout(bool) override {}

private:
    platform::Application& app_;
};

}  // namespace shelltest
