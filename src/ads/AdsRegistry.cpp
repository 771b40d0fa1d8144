/*
 * Makes the two ad components known to the registry by name.
 */
#include "ads/AdsRegistry.h"

#include "ads/AdManager1.h"
#include "ads/Interstitial.h"
#include "platform/Reflect.h"

namespace bus {

void registerAds(Registry& r) {
  r.add<AdManager1>("AdManager1");
  r.add<Interstitial>("Interstitial");
}

}  // namespace bus
