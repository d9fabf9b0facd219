/*
 * Lets an object leave whichever juggler runs it, if any.
 */
#include "platform/Animatable.h"

#include "platform/Juggler.h"

namespace platform {

void Animatable::removeFromJuggler() {
    if (Juggler* j = juggler_.get()) j->remove(this);
}

}  // namespace platform
