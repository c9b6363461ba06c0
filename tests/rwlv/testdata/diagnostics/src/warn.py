import warnings
warnings.warn("old call", DeprecationWarning)
