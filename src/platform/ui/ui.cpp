// Placeholder until the desktop layer's first files land.
