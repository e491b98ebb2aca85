#!/usr/bin/perl
# Carries out a list of mount and file operations for tools/sandbox/setup.sh
# in one process: the sandbox is built for every sandboxed test and every run
# of the program, and one mount(8) call per bind would cost a process start
# each.
#
#   perl mounts.pl ARCH OP ARGS... [OP ARGS...]...
#
# ARCH is the machine's architecture as bash names it ($HOSTTYPE): it picks
# the system call numbers (Config.pm would cost more than the mounts).
#
#   private PATH          make PATH and every mount below it private
#   ro-tree PATH          make PATH and every mount below it read-only
#   rw PATH               make the mount at PATH writable (only that mount)
#   bind SRC DST          bind SRC with the mounts below it on DST (in a user
#                         namespace the kernel refuses to leave out the ones
#                         locked by the host); a missing DST is created like
#                         SRC (folder or empty file)
#   tmpfs DST OPTIONS     mount a new tmpfs on DST (created if missing)
#   devpts DST OPTIONS    mount a new devpts instance on DST (created if missing)
#   overlay LOWER DST BASE
#                         mount a copy-on-write overlay of LOWER on DST; the
#                         changes go to BASE/u (BASE/w is its work folder)
#   detach PATH           lazily unmount the mount at PATH and all below it
#   symlink TARGET PATH   create a symbolic link
#   mkdir PATH            create a folder (and missing parents)
#   remove PATH           remove a file if it is there
#   remove-tree PATH      remove a folder and all it holds (links are not
#                         followed) if it is there
#   chmod MODE PATH       set the mode (octal) of PATH
#   copy SRC DST          copy a regular file of at most 1 MiB, keeping its mode
#   cd PATH               change the working folder; relative paths of later
#                         operations start there, even once PATH is covered
#
# OPTIONS are comma-separated: nosuid, nodev, noexec and ro become mount
# flags, the rest goes to the file system. Missing parent folders are made
# 0755. The first failure ends the run with status 1 and a message.
use strict;

# From <linux/mount.h> and <linux/fcntl.h>, the same on every architecture.
sub MS_RDONLY () { 0x1 }
sub MS_NOSUID () { 0x2 }
sub MS_NODEV () { 0x4 }
sub MS_NOEXEC () { 0x8 }
sub MS_REMOUNT () { 0x20 }
sub MS_NOATIME () { 0x400 }
sub MS_NODIRATIME () { 0x800 }
sub MS_BIND () { 0x1000 }
sub MS_REC () { 0x4000 }
sub MS_PRIVATE () { 0x40000 }
sub MS_RELATIME () { 0x200000 }
sub MS_STRICTATIME () { 0x1000000 }
sub MNT_DETACH () { 0x2 }
sub AT_FDCWD () { -100 }
sub AT_RECURSIVE () { 0x8000 }
sub MOUNT_ATTR_RDONLY () { 0x1 }
sub MOUNT_ATTR_SIZE_VER0 () { 32 }

my %syscalls = (    # mount, umount2, mount_setattr
    x86_64 => [165, 166, 442],
    aarch64 => [40, 39, 442],
    riscv64 => [40, 39, 442],
    loongarch64 => [40, 39, 442],
);
my $arch = shift // '';
my ($SYS_mount, $SYS_umount2, $SYS_mount_setattr) = @{$syscalls{$arch} // []};
unless (defined $SYS_mount) {
    eval { require 'syscall.ph'; 1 } or die "mounts.pl: no system call numbers for $arch\n";
    no strict 'refs';
    ($SYS_mount, $SYS_umount2) = (&{'SYS_mount'}, &{'SYS_umount2'});
    $SYS_mount_setattr = defined &{'SYS_mount_setattr'} ? &{'SYS_mount_setattr'} : 442;
}

my $op = '';
my $cwd = '/';    # as set by the cd operation
sub fail { die "mounts.pl: $op @_: $!\n" }

# Perl passes a defined scalar that is not a number as a pointer to its
# string; the paths are copied into fresh strings so that none is mistaken
# for a number, and a null pointer is a plain 0.
sub str { my $s = shift; return defined $s ? "$s" : 0 }

sub sys_mount {
    my ($src, $dst, $type, $flags, $data) = @_;
    syscall($SYS_mount, str($src), str($dst), str($type), $flags + 0, str($data)) == 0
        or fail($dst);
}

sub split_options {
    my %flag = (nosuid => MS_NOSUID, nodev => MS_NODEV, noexec => MS_NOEXEC, ro => MS_RDONLY);
    my ($flags, @data) = (0);
    for (split /,/, shift) {
        if (exists $flag{$_}) { $flags |= $flag{$_} } else { push @data, $_ }
    }
    return ($flags, @data ? join(',', @data) : undef);
}

sub make_dirs {
    my $path = shift;
    my $prefix = $path =~ m{^/} ? '' : '.';
    for my $part (grep { length } split m{/}, $path) {
        $prefix .= "/$part";
        next if -d $prefix;
        mkdir $prefix, 0755 or -d $prefix or fail($prefix);
    }
}

sub parent_of {
    my $p = shift;
    return '.' unless $p =~ m{/};
    $p =~ s{/+[^/]*$}{};
    return length $p ? $p : '/';
}

# A mount point shaped like SRC: a folder for a folder, else an empty file.
sub make_mount_point {
    my ($src, $dst) = @_;
    return if -e $dst || -l $dst;
    if (-d $src) {
        make_dirs($dst);
    } else {
        make_dirs(parent_of($dst));
        open(my $fh, '>', $dst) or fail($dst);
        close $fh;
    }
}

# The per-mount flags a remount has to repeat, from /proc/self/mountinfo.
sub mount_flags {
    my %flag = (ro => MS_RDONLY, nosuid => MS_NOSUID, nodev => MS_NODEV, noexec => MS_NOEXEC,
        noatime => MS_NOATIME, nodiratime => MS_NODIRATIME, relatime => MS_RELATIME,
        strictatime => MS_STRICTATIME);
    my %flags;
    open(my $fh, '<', '/proc/self/mountinfo') or fail('/proc/self/mountinfo');
    while (<$fh>) {
        my (undef, undef, undef, undef, $mnt, $opts) = split / /;
        $mnt =~ s/\\([0-7]{3})/chr oct $1/ge;
        my $f = 0;
        $f |= $flag{$_} // 0 for split /,/, $opts;
        $flags{$mnt} = $f;    # later lines are the mounts on top
    }
    return \%flags;
}

sub set_read_only {
    my ($path, $ro, $recursive) = @_;
    my $attr = pack('Q4', $ro ? MOUNT_ATTR_RDONLY : 0, $ro ? 0 : MOUNT_ATTR_RDONLY, 0, 0);
    return if syscall($SYS_mount_setattr, AT_FDCWD, str($path), $recursive ? AT_RECURSIVE : 0,
        $attr, MOUNT_ATTR_SIZE_VER0) == 0;
    fail($path) unless $!{ENOSYS};
    # Kernels before 5.12: remount every mount point one by one, found by its
    # absolute path in /proc/self/mountinfo.
    $path = "$cwd/$path" unless $path =~ m{^/};
    $path =~ s{/(\./)+}{/}g;
    $path =~ s{/\.?$}{} unless $path eq '/';
    my $flags = mount_flags();
    my @targets = grep {
        $_ eq $path || ($recursive && ($path eq '/' || index($_, "$path/") == 0))
    } sort keys %$flags;
    @targets or die "mounts.pl: $op $path: not a mount point\n";
    for my $mnt (@targets) {
        my $f = ($flags->{$mnt} & ~MS_RDONLY) | ($ro ? MS_RDONLY : 0);
        sys_mount(undef, $mnt, undef, MS_REMOUNT | MS_BIND | $f, undef);
    }
}

# Only a regular file is opened, so a FIFO cannot block the start; reading
# stops at the bound.
sub copy_file {
    my ($src, $dst) = @_;
    -f $src or die "mounts.pl: copy $src: not a regular file\n";
    my @st = stat _;
    $st[7] <= 1 << 20 or die "mounts.pl: copy $src: larger than 1 MiB\n";
    open(my $in, '<:raw', $src) or fail($src);
    my $data = '';
    1 while length $data <= 1 << 20 && sysread($in, $data, 65536, length $data);
    make_dirs(parent_of($dst));
    -e $dst || -l $dst and die "mounts.pl: copy to $dst: exists\n";
    open(my $out, '>:raw', $dst) or fail($dst);
    chmod $st[2] & 07777, $out or fail($dst);
    print $out $data or fail($dst);
    close $out or fail($dst);
}

sub remove_tree {
    my $path = shift;
    if (-d $path && !-l $path) {
        opendir(my $dh, $path) or fail($path);
        my @entries = grep { $_ ne '.' && $_ ne '..' } readdir $dh;
        closedir $dh;
        remove_tree("$path/$_") for @entries;
        rmdir $path or fail($path);
    } elsif (-e $path || -l $path) {
        unlink $path or fail($path);
    }
}

my %arity = (private => 1, 'ro-tree' => 1, rw => 1, bind => 2, tmpfs => 2, devpts => 2,
    detach => 1, overlay => 3, symlink => 2, mkdir => 1, remove => 1, 'remove-tree' => 1, chmod => 2,
    copy => 2, cd => 1);
while (@ARGV) {
    $op = shift @ARGV;
    my $n = $arity{$op} // die "mounts.pl: unknown operation '$op'\n";
    @ARGV >= $n or die "mounts.pl: $op needs $n argument(s)\n";
    my @a = splice @ARGV, 0, $n;
    if ($op eq 'private') {
        sys_mount(undef, $a[0], undef, MS_REC | MS_PRIVATE, undef);
    } elsif ($op eq 'ro-tree') {
        set_read_only($a[0], 1, 1);
    } elsif ($op eq 'rw') {
        set_read_only($a[0], 0, 0);
    } elsif ($op eq 'bind') {
        make_mount_point(@a);
        sys_mount($a[0], $a[1], undef, MS_BIND | MS_REC, undef);
    } elsif ($op eq 'tmpfs' || $op eq 'devpts') {
        make_dirs($a[0]);
        my ($flags, $data) = split_options($a[1]);
        sys_mount("aeriso-sandbox", $a[0], $op, $flags, $data);
    } elsif ($op eq 'overlay') {
        make_dirs("$a[2]/u");
        make_dirs("$a[2]/w");
        sys_mount('overlay', $a[1], 'overlay', 0, "lowerdir=$a[0],upperdir=$a[2]/u,workdir=$a[2]/w");
    } elsif ($op eq 'detach') {
        syscall($SYS_umount2, str($a[0]), MNT_DETACH) == 0 or fail($a[0]);
    } elsif ($op eq 'symlink') {
        make_dirs(parent_of($a[1]));
        symlink($a[0], $a[1]) or fail($a[1]);
    } elsif ($op eq 'mkdir') {
        make_dirs($a[0]);
    } elsif ($op eq 'remove') {
        unlink $a[0] or $!{ENOENT} or fail($a[0]);
    } elsif ($op eq 'remove-tree') {
        remove_tree($a[0]);
    } elsif ($op eq 'chmod') {
        chmod oct $a[0], $a[1] or fail($a[1]);
    } elsif ($op eq 'copy') {
        copy_file(@a);
    } elsif ($op eq 'cd') {
        chdir $a[0] or fail($a[0]);
        $cwd = $a[0] =~ m{^/} ? $a[0] : "$cwd/$a[0]";
    }
}
