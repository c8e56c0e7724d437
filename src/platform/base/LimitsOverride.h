// The process-wide defaults of a folder's limits (a struct of named limits, each with its
// default value), which its readers copy when they are made, and the scoped override by
// which a test narrows them for readers made out of its reach.
#pragma once

template <typename TLimits>
class TLimitsOverride {
public:
  // The limits that readers made now start with: the innermost living override's, else
  // the struct's own defaults.
  static const TLimits& Current() {
    static const TLimits builtIn;
    return FCurrent ? *FCurrent : builtIn;
  }

  // Readers made while it lives start with `limits`; the previous defaults come back when
  // it goes. Overrides nest.
  explicit TLimitsOverride(const TLimits& limits) : FLimits(limits), FPrevious(FCurrent) { FCurrent = &FLimits; }
  ~TLimitsOverride() { FCurrent = FPrevious; }
  TLimitsOverride(const TLimitsOverride&) = delete;
  TLimitsOverride& operator=(const TLimitsOverride&) = delete;

private:
  static inline const TLimits* FCurrent = nullptr;
  TLimits FLimits;
  const TLimits* FPrevious;
};
