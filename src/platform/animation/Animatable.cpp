/*
 * Unlinks an object through its juggler, which clears the back reference.
 */
#include "platform/animation/Animatable.h"

#include "platform/animation/Juggler.h"

namespace platform {

void Animatable::removeFromJuggler() {
    if (Juggler* j = juggler_.get()) j->remove(this);
}

}  // namespace platform
