#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace preview {

// A fixed number of threads taking tasks in order from a queue of bounded length, so that work
// that may take long (drawing) neither holds the server's event loop nor grows without end.
class WorkerPool {
public:
    using Task = std::function<void()>;

    // `start` runs first on each thread (to set up what the thread owns), before any task.
    WorkerPool(std::size_t threads, std::size_t queueLimit, Task start = {});
    // Drops the tasks not yet begun and waits for those running.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the task; false (and the task dropped) when the queue is full.
    bool submit(Task task);

private:
    void work(const Task& start);

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Task> tasks_;
    std::size_t limit_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace preview
