/*
 * Adds RateAndReviewManager to the type registry under its own name.
 */
#include "core/types/type_registry.h"
#include "services/review/rate_and_review_manager.h"

namespace dv::services {

void registerReviewTypes(TypeRegistry& types) {
    types.add<RateAndReviewManager>("RateAndReviewManager");
}

} // namespace dv::services
