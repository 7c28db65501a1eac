// Links the services and views whole, without the Linux backends (see CMakeLists.txt); never run.
int main()
{
    return 0;
}
