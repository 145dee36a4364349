# Test sources compiled alone, outside the batches (cmake/Unity.cmake), each
# with the reason it cannot share one.
vistrel_unity_alone(
  # Reads the resampler's header with TORVANE_BUILD set, as the engine does.
  raster/TwoPassScaleEngineBuildTest.cpp
)
