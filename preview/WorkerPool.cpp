/*
 * Runs a fixed set of threads that take tasks from a shared queue under one mutex. The threads
 * wait on a condition variable until a task arrives or the pool is stopping.
 */
#include "preview/WorkerPool.h"

namespace preview {

WorkerPool::WorkerPool(std::size_t threads, std::size_t queueLimit, Task start)
    : limit_(queueLimit) {
    for (std::size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this, start] { work(start); });
}

WorkerPool::~WorkerPool() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The queued tasks are moved out so they are destroyed after the lock is released, when
        // `dropped` leaves scope.
        dropped.swap(tasks_);
    }
    ready_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

bool WorkerPool::submit(Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || tasks_.size() >= limit_) return false;
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
    return true;
}

void WorkerPool::work(const Task& start) {
    if (start) start();
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Stopping takes precedence over queued tasks.
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The task runs outside the lock, so other threads can submit and take tasks meanwhile.
        task();
    }
}

} // namespace preview
