hello = 'tarball'
