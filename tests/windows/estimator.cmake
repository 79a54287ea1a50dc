# window tests of src/estimator/
