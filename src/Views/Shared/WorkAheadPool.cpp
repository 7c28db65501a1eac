/*
 * Keeps one pool for the whole program, made on first use.
 */
#include "Views/Shared/WorkAheadPool.h"

#include "Core/OwnedThreadPool.h"

QThreadPool& workAheadPool()
{
    static OwnedThreadPool pool(1);
    return *pool.pool();
}
