import EKyc

// The front side: name, identity-card number and date of birth.
EKycStepThreeReviewPage {}
