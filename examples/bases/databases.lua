-- The loader's configuration. File names count from this file's folder.
databases = {
  { type = "wf",  files = { "wf0001.dat" } },
  { type = "cat", files = { "cat0001.dat" } },
  { type = "sn",  files = { "sna0001.dat" } },
}
