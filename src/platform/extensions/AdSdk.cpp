/*
 * Fills an ad request one setting at a time through chained calls, and tests a rating text against
 * the four accepted spellings.
 */
#include "platform/extensions/AdSdk.h"

namespace platform {

// The match is exact: "pg" and the empty network default both give false. maxAdContentRating()
// stores its text without calling this.
bool isAdContentRating(std::string_view rating) {
    return rating == "G" || rating == "PG" || rating == "T" || rating == "MA";
}

AdRequestBuilder& AdRequestBuilder::maxAdContentRating(std::string rating) {
    request_.maxAdContentRating = std::move(rating);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool tag) {
    request_.tagForChildDirectedTreatment = tag;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForUnderAgeOfConsent(bool tag) {
    request_.tagForUnderAgeOfConsent = tag;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::nonPersonalizedAds(bool on) {
    request_.nonPersonalizedAds = on;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
}

}  // namespace platform
