#pragma once
// Large atlas pages over embedded bytes, queued as they are made, so that a
// renderer can send them to the GPU ahead of their first draw, a band of
// rows a frame, instead of all at once in the frame that first draws them.

#include <memory>
#include <vector>

namespace platform {

class ConcreteTexture;

// Queues a page made over lasting bytes (smaller ones are not queued).
void queueUpload(const std::shared_ptr<ConcreteTexture>& texture);
// Takes a page out of the queue: it goes up whole at its first draw, so a
// picture that must show in the frame it is first drawn (the splash) does.
void uploadAtFirstDraw(const std::shared_ptr<ConcreteTexture>& texture);
// The pages queued since the last call (the queue holds none of them).
std::vector<std::weak_ptr<ConcreteTexture>> takeQueuedUploads();

}  // namespace platform
