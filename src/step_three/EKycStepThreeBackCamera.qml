import EKyc

// The back side of the identity card; the page state holds what differs.
EKycStepThreeCameraPage {}
