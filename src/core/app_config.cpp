/*
 * Runs a configuration builder on a thread with a larger stack and turns a failed start or an
 * exception into error text. The job lives on the caller's stack; the join keeps it alive until
 * the worker is done with it.
 */
#include "core/app_config.h"

#include <cstring>
#include <exception>

namespace kawira {

namespace {

struct WorkerJob {
    const std::function<AppConfig()>* build;
    ConfigResult result;
};

void* runWorker(void* arg) {
    auto* job = static_cast<WorkerJob*>(arg);
    // An exception that left the thread function would end the process, so it becomes an error
    // text here.
    try {
        job->result.config = (*job->build)();
    } catch (const std::exception& e) {
        job->result.error = std::string("building the generated application configuration failed: ") + e.what();
    } catch (...) {
        job->result.error = "building the generated application configuration failed";
    }
    return nullptr;
}

}  // namespace

ConfigResult buildConfigOnWorker(const std::function<AppConfig()>& build, ThreadCreator create) {
    WorkerJob job{&build, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    int rc = pthread_attr_setstacksize(&attr, kConfigWorkerStackSize);
    pthread_t thread{};
    if (rc == 0) rc = create(&thread, &attr, runWorker, &job);
    pthread_attr_destroy(&attr);
    // pthread calls return their error code, and rc keeps the first one: when the stack size is
    // refused, no thread is created.
    if (rc != 0) {
        return {std::nullopt, std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc)};
    }
    pthread_join(thread, nullptr);
    return std::move(job.result);
}

}  // namespace kawira
