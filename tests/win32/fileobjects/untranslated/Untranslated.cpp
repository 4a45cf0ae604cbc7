// A module that holds nothing but its version resource.
