// A global allocator for the tests that fails one chosen allocation: operator new throws, the nothrow forms answer null.
#pragma once

namespace throwing {

// The allocation after `allowed` more have succeeded fails, once; then the allocator is disarmed.
void FailAfter(long allowed);
// Every allocation fails until the allocator is disarmed.
void FailAll();
// Disarms the allocator; answers whether an allocation failed since it was armed.
bool Disarm();
// Allocations counted since the last ResetCount, whether armed or not.
void ResetCount();
long Count();

}  // namespace throwing
