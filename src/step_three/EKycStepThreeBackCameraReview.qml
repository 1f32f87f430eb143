import EKyc

// The back side: dates of issue and expiry and the place of issue.
EKycStepThreeReviewPage {}
