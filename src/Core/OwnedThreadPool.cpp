/*
 * Runs a private pool of at least one thread and empties its queue before waiting.
 */
#include "Core/OwnedThreadPool.h"

#include <algorithm>

OwnedThreadPool::OwnedThreadPool(int maximumThreads)
{
    m_pool.setMaxThreadCount(std::max(1, maximumThreads));
}

OwnedThreadPool::~OwnedThreadPool()
{
    stop();
}

void OwnedThreadPool::stop()
{
    m_pool.clear();
    m_pool.waitForDone();
}
