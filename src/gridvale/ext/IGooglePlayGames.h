#pragma once
// What the play-games adapter uses of the Google Play Games extension of the
// phone platform that has it: its member `games` and that member's `signIn`.
// No such extension exists on this platform; tests stand in for it.

#include <memory>

namespace gridvale::ext {

class IGooglePlayGames {
public:
    class Games {
    public:
        virtual ~Games() = default;
        // Starts the service's sign-in.
        virtual void signIn() = 0;
    };

    virtual ~IGooglePlayGames() = default;

    std::shared_ptr<Games> games;
};

}  // namespace gridvale::ext
