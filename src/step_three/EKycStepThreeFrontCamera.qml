import EKyc

// The front side of the identity card; the page state holds what differs.
EKycStepThreeCameraPage {}
